// The programmer between its neighbours: vectors from the simulator, a chip that runs on its fuses, and the
// disassembler on what is read back.
#include "tests/jtag/board.hpp"

#include "lib/files/input.hpp"
#include "lib/support/text.hpp"
#include "tests/jtag/map_sweep.hpp"
#include "tests/support/fuse_map/encoder.hpp"
#include "tests/support/fuse_map/evaluator.hpp"
#include "tests/support/fuse_map/random_design.hpp"
#include "tests/support/tool_chain.hpp"

namespace zolt::test {
namespace {

jedec::fuse_image image_of(const fuse_list& fuses) {
    jedec::fuse_image image(fuses.size());
    for (std::size_t fuse = 0; fuse < fuses.size(); ++fuse)
        image.set(fuse, fuses[fuse]);
    return image;
}

// Runs the logic that a chip's fuses describe. The registers live in chip_, so one object carries
// its state from one evaluate to the next.
class fuse_logic final : public chip_logic {
public:
    // image_of copies the fuses, so an object made before a programming run keeps the old logic.
    // Build a new one after the fuses change.
    fuse_logic(device::part id, const fuse_list& fuses) : chip_(id, image_of(fuses)) {}

    void preload(const std::vector<bool>& registers) override {
        for (int i = 0; i < std::ssize(registers); ++i)
            chip_.preload(device::first_node + i, registers[i]);
    }

    std::string evaluate(const std::vector<bool>& inputs) override {
        // Inputs are indexed from 0, pins are numbered from 1.
        for (int i = 0; i < std::ssize(inputs); ++i)
            chip_.drive(i + 1, inputs[i]);
        // Outputs may be read once the last input is set and the logic has settled; before that
        // they could still reflect the old inputs.
        chip_.settle();
        std::string pins;
        for (int number = 1; number <= std::ssize(inputs); ++number)
            pins += !chip_.output(number) ? 'Z' : *chip_.output(number) ? 'H' : 'L';
        return pins;
    }

private:
    fuse_evaluator chip_;
};

std::unique_ptr<chip_logic> zolt845_logic(const fuse_list& fuses) {
    return std::make_unique<fuse_logic>(device::part::zolt845, fuses);
}

/// A counter with a three-state carry, and a flag that wakes up high.
constexpr std::string_view counter_source = R"(TITLE Counter
PATTERN 1
REVISION 1
AUTHOR A
COMPANY B
DATE 1/1/25
CHIP COUNTER ZOLT845
PIN 13 CLK
PIN 4 CLEAR
PIN 54 SHOW
PIN 5 Q0 REG
PIN 6 Q1 REG
PIN 7 CARRY
PIN 19 FRESH REG
EQUATIONS
Q0 := /CLEAR * /Q0
Q1 := /CLEAR * Q1 * /Q0 + /CLEAR * /Q1 * Q0
CARRY = Q0 * Q1
CARRY.TRST = SHOW
FRESH := FRESH * /Q1
Q0.CLKF = CLK
Q1.CLKF = CLK
FRESH.CLKF = CLK
SIMULATION
SETF /CLEAR /CLK /SHOW
CLOCKF CLK
SETF SHOW
FOR I := 1 TO 5 DO BEGIN CLOCKF CLK END
SETF CLEAR
CLOCKF CLK
CHECK /Q1 /Q0 /FRESH
)";

// Places the logic of counter_source by hand: cells are keyed by node, and outputs map a pin to
// its node and, for the carry, an enabling product. A change to the equations must be made in
// both, or the vectors simulated from the source no longer match the fuses.
placed_design counter_design() {
    const auto clear = pin(4), show = pin(54), q0 = node(2), q1 = node(4);
    placed_design design{.device = device::part::zolt845, .name = "COUNTER"};
    design.cells[2] = {.kind = storage::d, .sum = {{!clear, !q0}}};
    // The two products make q1 XOR q0 while clear is low, so that q1 and q0 count 0, 1, 2, 3, 0.
    design.cells[4] = {.kind = storage::d, .sum = {{!clear, q1, !q0}, {!clear, !q1, q0}}};
    design.cells[6] = {.sum = {{q0, q1}}};
    // The flag holds itself while q1 is low, and swapped makes it start high. Counting from 0, q1
    // rises on the second clock, and the third clock drops the flag.
    design.cells[18] = {.kind = storage::d, .sum = {{node(18), !q1}}, .swapped = true};
    design.outputs = {{5, {2}}, {6, {4}}, {7, {6, product{show}}}, {19, {18}}};
    for (const auto& [number, name] : std::map<int, std::string>{
             {13, "CLK"}, {4, "CLEAR"}, {54, "SHOW"}, {5, "Q0"}, {6, "Q1"}, {7, "CARRY"}, {19, "FRESH"}})
        design.names[pin(number).source] = name;
    return design;
}

class simulated_design : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(position, simulated_design, testing::Values(0, 1, 2));

TEST_P(simulated_design, passes_its_own_vectors_and_fails_them_with_one_term_changed) {
    board pcb;
    pcb.add_among_others(845, GetParam()).make_logic = zolt845_logic;
    auto design = counter_design();
    pcb.write("counter.zbs", counter_source);
    pcb.write("counter.jed", jedec_text(design));
    pcb.write("counter.plc", placement_text(design));
    // The order is fixed: the simulator needs what the two programs before it leave in the folder,
    // and its vectors end up in counter.jdc.
    ASSERT_THAT(run_in_process("zoltpar", {"counter.zbs"}), succeeds());
    ASSERT_THAT(run_in_process("zoltmin"), succeeds());
    ASSERT_THAT(run_in_process("zoltsimu", {"-in", "VORTEN2.TRE", "-plc", "counter.plc"}), succeeds());

    EXPECT_THAT(pcb.run("zolt845 s 6 counter.jdc /;"), succeeds());
    EXPECT_THAT(pcb.read("counter.out"), testing::HasSubstr("[      9]:"));

    // Drops !q0 from the first product of q1, which leaves !clear * q1: from 3 the counter now
    // goes to 2 instead of 0. Programming still succeeds, because the chip matches its map, and
    // the vectors have to show the difference.
    design.cells[4].sum[0].pop_back();
    pcb.write("wrong.jed", jedec_text(design));
    EXPECT_THAT(pcb.run("zolt845 p 6 wrong.jed /;"), succeeds());
    EXPECT_THAT(pcb.run("zolt845 t 6 counter.jdc /;"), ends_saying(1, "Errors detected"));
}

TEST(counter_example, passes_its_vectors_with_floating_pins_and_no_power_pin_declared) {
    board pcb;
    pcb.add_chip(845).make_logic = zolt845_logic;
    for (const std::string name : {"counter.zbs", "counter.plc", "counter.jed"})
        pcb.write(name, files::read_file(source_directory() + "/examples/" + name).value());
    ASSERT_THAT(run_in_process("zoltpar", {"counter.zbs"}), succeeds());
    ASSERT_THAT(run_in_process("zoltbpp"), succeeds());
    ASSERT_THAT(run_in_process("zoltmin", {"-tre2tre"}), succeeds());
    ASSERT_THAT(run_in_process("zoltsimu", {"-plc", "counter.plc"}), succeeds());

    EXPECT_THAT(pcb.run("zolt845 s 6 counter.JDC /;"), succeeds());
    EXPECT_THAT(pcb.read("counter.out"), testing::HasSubstr("[      9]: NN01 LLLL LXXX CNNN"));
    EXPECT_THAT(pcb.read("counter.out"), testing::HasSubstr("Error count:      0   Warning count:      0"));
}

TEST(damaged_example_map, is_programmed_as_zoltjed_reads_it_or_refused) {
    const workspace folder;
    folder.write("board.wch", files::read_file(source_directory() + "/examples/board.wch").value());
    const auto map = files::read_file(source_directory() + "/examples/counter.jed").value();
    auto flipped = map; // the 43rd fuse of the row at 26994, which adds 16 to the checksum
    // The label takes 8 characters, and the 43rd fuse is at offset 42. Its address, 27036, leaves
    // 4 when divided by 8, so it weighs 2^4 = 16 in the JEDEC checksum and A1CA becomes A1DA.
    auto& fuse = flipped[flipped.find("L026994 ") + 8 + 42];
    fuse = fuse == '0' ? '1' : '0';
    // A flip from 1 to 0 would take 16 away instead, and the A1DA in the cases below would not be
    // the sum of the damaged map.
    ASSERT_EQ(fuse, '1');
    // A correct second C field does not make up for a wrong first one, and a C field that is no
    // number is refused as well. Without a C field there is nothing to compare, so the same damage
    // is programmed.
    const struct {
        const char* slip;
        std::string map;
        bool programmed;
    } cases[] = {
        {"F after the rows", replaced(replaced(replaced(map, "F0*\r\n", ""), "CA1CA*\r\n", ""), "E0*", "F0*\r\nE0*"),
         true},
        {"a second C field for the damage", replaced(flipped, "CA1CA*", "CA1CA*\r\nCA1DA*"), false},
        {"a C field that is none", replaced(flipped, "CA1CA*", "CNoCHK*"), false},
        {"no C field", replaced(flipped, "CA1CA*\r\n", ""), true},
    };
    for (const auto& [slip, damaged, programmed] : cases) {
        const auto outcome = try_map(folder, damaged);
        EXPECT_EQ(outcome.disagreement, "") << slip;
        EXPECT_EQ(outcome.programmed, programmed) << slip;
    }
}

TEST(read_back, disassembles_to_the_equations_that_went_in) {
    for (const auto& [number, position] : {std::pair{755, 0}, {846, 1}, {865, 2}}) {
        board pcb;
        pcb.add_among_others(number, position);
        // The values of device::part are the device numbers, so the cast from number names the
        // part.
        pcb.write("in.jed", jedec_text(random_design(static_cast<device::part>(number), 1)));
        ASSERT_THAT(pcb.run(support::format("zolt%d p 6 in.jed /;", number)), succeeds());
        ASSERT_THAT(pcb.run(support::format("zolt%d r 6 back.jed /;", number)), succeeds());

        // A map read from a chip names zoltpro before the device.
        const auto device_name = support::format("zolt%d", number);
        const auto equations = [&](const std::string& name) {
            const std::vector<std::string> words{name + ".jed", "-dev", device_name};
            EXPECT_THAT(run_in_process("zoltjed", words), ends_saying(0, "WARNING count 0"));
            const auto source = pcb.read(name + ".zb2");
            // The text before the equations is left out of the comparison. If the heading is
            // missing, find returns npos and substr throws, so two outputs without equations
            // cannot pass as equal.
            return source.substr(source.find("\nEQUATIONS"));
        };
        EXPECT_EQ(equations("back"), equations("in")) << number;
    }
}

TEST(init_pattern, turns_every_output_off) {
    for (const int number : {755, 845, 865}) {
        board pcb;
        const auto& chip = pcb.add_chip(number);
        const auto all_off = std::string(pins_of(number).size(), 'Z');
        // Builds the logic anew on each call, because fuse_logic copies the fuses. As chip is a
        // reference, the second call sees what the run has written. All inputs are low.
        const auto outputs = [&] {
            return fuse_logic(static_cast<device::part>(number), chip.fuses).evaluate(fuse_list(all_off.size()));
        };
        EXPECT_NE(outputs(), all_off) << "an erased chip drives its pins";
        EXPECT_THAT(pcb.run(support::format("zolt%d e 6 / -f e.txt;", number)), succeeds());
        EXPECT_EQ(outputs(), all_off);
    }
}

} // namespace
} // namespace zolt::test
