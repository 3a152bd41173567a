// The whole loop. The fuse-level evaluator records vectors for a random design; the disassembled source must pass them
// in the simulator; and the vectors of the simulator's copy of the map must pass in their turn.

#include "lib/files/input.hpp"
#include "lib/support/text.hpp"
#include "tests/disasm/disassembler.hpp"
#include "tests/disasm/every_device.hpp"
#include "tests/support/fuse_map/evaluator.hpp"
#include "tests/support/fuse_map/random_design.hpp"
#include "tests/support/tool_chain.hpp"

#include <random>

namespace zolt::test {
namespace {

using testing::HasSubstr;

constexpr std::string_view check_clash = "S1300";

/// Changes an input or two, or pulses a clock, and notes the outputs.
class vector_recorder {
public:
    explicit vector_recorder(const placed_design& design)
        : design_(design), layout_(design.device), chip_(design.device, encode(design)),
          levels_(layout_.arch.package.pins, 'N'), inputs_(layout_.dedicated_inputs) {
        for (const auto& block : layout_.blocks)
            for (const auto& io : block.pins)
                inputs_.push_back(io.pin);
        std::erase_if(inputs_, [&](int number) {
            return design.outputs.contains(number) || std::ranges::count(layout_.clock_pins, number) > 0;
        });
        for (const auto& pins : {inputs_, layout_.clock_pins})
            for (const int number : pins)
                drive(number, false);
    }

    std::string record(int count) {
        std::string fields;
        for (int number = 1; number <= count; ++number) {
            int clock = 0;
            if (number % 2 == 0) {
                clock = layout_.clock_pins[random_() % layout_.clock_pins.size()];
                drive(clock, true);
                drive(clock, false);
            } else if (number > 1) {
                const int input = inputs_[random_() % inputs_.size()];
                drive(input, levels_[input - 1] == '0');
            }
            fields += support::format("V%04d %s*\n", number, vector_with(clock).c_str());
        }
        return fields;
    }

private:
    void drive(int number, bool level) {
        levels_[number - 1] = level ? '1' : '0';
        chip_.drive(number, level);
        EXPECT_TRUE(chip_.settle());
    }

    std::string vector_with(int clock) const {
        auto vector = levels_;
        if (clock != 0)
            vector[clock - 1] = 'C';
        for (const auto& entry : design_.outputs) {
            const auto level = chip_.output(entry.first);
            vector[entry.first - 1] = !level ? 'Z' : *level ? 'H' : 'L';
        }
        return vector;
    }

    const placed_design& design_;
    chip_layout layout_;
    fuse_evaluator chip_;
    std::string levels_;
    std::vector<int> inputs_;
    std::mt19937 random_;
};

/// Every polarity mark of a note, but no '$' on a T register of a 7xx or 8xx: its source has reset and preset
/// exchanged, which the simulator does for all active-low registers or for none.
void mark_polarities(placed_design& design) {
    const auto& arch = *device::find_architecture(design.device);
    for (int number = 1; number <= arch.package.pins; ++number) {
        const auto output = design.outputs.find(number);
        const bool toggles = output != design.outputs.end() && design.cells.at(output->second.node).kind == storage::t;
        const bool low_form = number % 3 == 0 && (arch.interleaved() || !toggles);
        design.names[{false, number}] = (low_form ? "$P" : "P") + std::to_string(number) + (number % 2 == 0 ? "-" : "");
    }
}

/// A placement file must list every signal of the source, and no others.
void name_declared_signals(placed_design& design, const std::string& source) {
    design.names.clear();
    const std::regex declaration(R"(\n(PIN|NODE) +(\d+) +(\S+))");
    for (std::sregex_iterator match(source.begin(), source.end(), declaration), end; match != end; ++match)
        design.names[{match->str(1) == "NODE", std::stoi(match->str(2))}] = match->str(3);
}

run_result simulate(const workspace& folder, const std::string& source, std::vector<std::string> options = {}) {
    tool_chain chain;
    EXPECT_TRUE(chain.build(source)) << chain.transcript();
    options.insert(options.end(), {"-in", "VORTEN2.TRE", "-jed", "d.jed", "-plc", "d.plc", "-jdc", "copy.jdc"});
    return folder.run("zoltsimu", options);
}

void expect_all_checks_pass(const run_result& result) {
    EXPECT_NE(result.status, 1) << result.output();
    EXPECT_FALSE(result.says(check_clash)) << result.output();
}

using Simulation = device_test;
INSTANTIATE_TEST_SUITE_P(, Simulation, every_device(), device_label);

TEST_P(Simulation, VectorsSurviveTwoTripsThroughTheChain) {
    auto design = random_design(GetParam(), 1, {.percent_used = 30, .synchronous = true});
    mark_polarities(design);
    const disassembler folder;
    const auto source = folder.source_of(jedec_text(design, vector_recorder(design).record(60)), {"-z"});
    name_declared_signals(design, source);
    folder.write("d.plc", placement_text(design));
    expect_all_checks_pass(simulate(folder, "d.zb2"));

    ASSERT_EQ(findings(folder({"copy.jdc", "-z"})), "");
    expect_all_checks_pass(simulate(folder, "copy.zb2"));

    auto spoiled = folder.read("copy.zb2");
    folder.write("copy.zb2", spoiled.erase(spoiled.find('/', spoiled.rfind("CHECK")), 1));
    EXPECT_TRUE(simulate(folder, "copy.zb2").says(check_clash));
}

TEST_P(Simulation, PreloadedRegistersSurviveTheSimulatorsVectors) {
    auto design = random_design(GetParam(), 3, {.percent_used = 30, .synchronous = true});
    const disassembler folder;
    auto source = folder.source_of(jedec_text(design, vector_recorder(design).record(1)));
    name_declared_signals(design, source);
    folder.write("d.plc", placement_text(design));

    std::mt19937 random;
    for (int round = 0; round < 3; ++round) {
        source += "PRELOAD";
        for (const auto& [where, name] : design.names)
            if (where.is_node && design.cells.at(where.number).kind != storage::combinatorial)
                source += (random() % 2 == 0 ? "\n " : "\n /") + name;
        source += "\nCLOCKF " + design.names.at({false, chip_layout(GetParam()).clock_pins.front()}) + '\n';
    }
    folder.write("d.zb2", source);
    expect_all_checks_pass(simulate(folder, "d.zb2", {"-qa"}));

    ASSERT_EQ(findings(folder({"copy.jdc"})), "");
    EXPECT_THAT(folder.read("copy.zb2"), HasSubstr("\nPRELOAD "));
    expect_all_checks_pass(simulate(folder, "copy.zb2"));
}

TEST(Preload, OfAPinWhoseOutputIsNeverOnNamesTheRegisterBehindIt) {
    const workspace folder;
    for (const std::string name : {"counter.plc", "counter.jed"})
        folder.write(name, files::read_file(source_directory() + "/examples/" + name).value());
    auto map = folder.read("counter.jed");
    const auto enable_row = map.find("L000594 ") + 8;
    map.replace(enable_row, 66, std::string(66, '0'));
    std::string levels(100, 'X');
    levels[5 - 1] = '1';
    levels[13 - 1] = 'P';
    map.insert(map.find("E0*"), "V0001 " + levels + "*\r\n");
    folder.write("p.jed", map);
    ASSERT_NE(folder.run("zoltjed", {"p.jed", "-plc", "counter.plc"}).status, 1);

    const auto source = folder.read("p.zb2");
    EXPECT_THAT(source, HasSubstr("\nPIN     5         Q[0]      \n"));
    EXPECT_THAT(source, HasSubstr("\nPRELOAD R2 \n"));
    tool_chain chain;
    ASSERT_TRUE(chain.build("p.zb2")) << chain.transcript();
    EXPECT_TRUE(chain.simulate()) << chain.transcript();
}

/// Registers behind pins whose outputs are never on: two that combinatorial outputs show, and one that nothing reads.
/// A vector preloads them, and the next checks what the outputs must then show.
TEST_P(Simulation, PreloadsRegistersBehindPinsThatAreOnlyInputs) {
    const chip_layout chip(GetParam());
    const auto& block = chip.blocks.front();
    const auto node_of = [&](int io) { return block.cells[block.pins[io].home_cell].node; };
    placed_design design{.device = GetParam()};
    for (const int io : {0, 1, 4}) {
        design.cells[node_of(io)] = {.kind = storage::d, .sum = {{node(node_of(io))}}};
        design.outputs[block.pins[io].pin] = {.node = node_of(io), .enable = std::nullopt};
    }
    design.cells[node_of(2)] = {.sum = {{node(node_of(0))}}};
    design.cells[node_of(3)] = {.sum = {{!node(node_of(1))}}};
    for (const int io : {2, 3})
        design.outputs[block.pins[io].pin] = {.node = node_of(io)};

    std::string preload(chip.arch.package.pins, 'X');
    std::string check = preload;
    preload[chip.clock_pins.front() - 1] = 'P';
    preload[block.pins[0].pin - 1] = '1';
    preload[block.pins[1].pin - 1] = '0';
    preload[block.pins[4].pin - 1] = '1';
    check[block.pins[2].pin - 1] = 'H';
    check[block.pins[3].pin - 1] = 'H';
    const disassembler folder;
    folder.source_of(jedec_text(design, "V0001 " + preload + "*\nV0002 " + check + "*\n"));

    tool_chain chain;
    ASSERT_TRUE(chain.build("d.zb2")) << folder.read("d.zb2") << chain.transcript();
    EXPECT_TRUE(chain.simulate()) << folder.read("d.zb2") << chain.transcript();
}

} // namespace
} // namespace zolt::test
