// The fitted example, and the commands that examples/README.md gives for it. CI runs every example by scripts/demo.
#include "lib/files/input.hpp"
#include "lib/files/output.hpp"
#include "tests/support/fuse_map/encoder.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

namespace zolt::test {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

// A file that cannot be read comes back as empty text, so the comparison with it fails in the test
// that asked for it instead of ending in an exception here.
std::string example(const std::string& name) {
    return files::read_file(source_directory() + "/examples/" + name).value_or("");
}

/// counter.zbs, fitted by hand into block A.
placed_design fitted_counter() {
    placed_design design{.device = device::part::zolt845, .name = "COUNTER"};
    // Gives the signal behind the pin its name and hands the pin back, so that one expression can
    // both name it and use it as a factor.
    const auto named_pin = [&](int number, const std::string& name) {
        design.names[pin(number).source] = name;
        return pin(number);
    };
    named_pin(13, "CLK");
    design.blocks[0].reset = product{!named_pin(4, "/RESET")};
    const auto load = named_pin(54, "LOAD");

    // Holds COUNT and every lower bit, the condition under which the next bit toggles. For bit 2
    // it is COUNT * node(2) * node(4).
    product carry{named_pin(23, "COUNT")};
    for (int bit = 0; bit < 4; ++bit) {
        const auto index = "[" + std::to_string(bit) + "]";
        // The four bits take cells 2, 4, 6 and 8, which leaves cell 10 for the carry output.
        const int cell = 2 + 2 * bit;
        auto toggled = carry;
        toggled.insert(toggled.end(), {!load, !node(cell)});
        // While LOAD is high the bit takes its D input. Otherwise it goes high if it was low and
        // the whole carry is high, and stays high while some factor of the carry is low, which
        // takes one term for each factor. Bit 0 therefore has 3 terms and bit 3 has 6.
        std::vector<product> sum{{load, named_pin(19 + bit, "D" + index)}, toggled};
        for (const auto& factor : carry)
            sum.push_back({!load, node(cell), !factor});
        design.cells[cell] = {.kind = storage::d, .sum = sum};
        design.outputs[named_pin(5 + bit, "Q" + index).source.number] = {.node = cell};
        // Must come after the sum is built: with its own node in the carry, the toggling term
        // would hold both the node and its complement and could never be true.
        carry.push_back(node(cell));
    }
    design.cells[10] = {.sum = {carry}};
    design.outputs[named_pin(9, "CARRY").source.number] = {.node = 10};
    return design;
}

TEST(fitted_example, is_what_the_encoder_makes) {
    const auto design = fitted_counter();
    const std::pair<std::string, std::string> made[] = {{"counter.jed", jedec_text(design)},
                                                        {"counter.plc", placement_text(design)}};
    for (const auto& [name, text] : made) {
        if (text == example(name))
            continue;
        // The new text goes to the build directory, so the test never changes the example it
        // compares with.
        files::write_file(build_directory() + "/" + name, text);
        ADD_FAILURE() << "examples/" << name << " is out of date; the new one is in " << build_directory();
    }
}

TEST(fitted_example, goes_through_the_commands_of_the_readme) {
    const workspace folder;
    for (const char* name : {"counter.zbs", "counter.plc", "counter.jed", "board.wch"})
        folder.write(name, example(name));
    // With -e the shell stops at the first command that fails, so a status of 0 speaks for the
    // whole block and not just for its last command.
    const auto run_script = [&](const std::string& commands) {
        return folder.run("bash", {"-ec", "PATH=$VORTEN/bin:$PATH\n" + commands});
    };

    const auto readme = example("README.md");
    // Takes the last sh block of the README, and the 6 skips the opening fence with its line
    // break. A block added after it would be run in its place.
    const auto start = readme.rfind("```sh\n") + 6;
    const auto run = run_script(readme.substr(start, readme.find("```", start) - start));
    ASSERT_EQ(run.status, 0) << run.output();
    EXPECT_THAT(folder.read("counter.zbs"), ContainsRegex("PIN +13 +CLK"));
    // The backup must equal the source as it was before the commands ran, while the check above
    // looks at the source they leave behind.
    EXPECT_EQ(folder.read("counter.bak"), example("counter.zbs"));
    EXPECT_THAT(folder.read("board.svf"), HasSubstr("SDR"));

    // The source made from the fuses passes the checks that were written for the design.
    EXPECT_THAT(folder.read("counter.zb2"), HasSubstr("CHECK"));
    // Runs in the same folder and builds on the files of the first run. The closing message of the
    // simulator also shows that the commands before it succeeded, because -e would have stopped
    // the script earlier.
    const auto again = run_script("zoltpar counter.zb2; zoltbpp; zoltmin -tre2tre; zoltsimu");
    EXPECT_TRUE(again.says("End of the simulation") && !again.says("S1300")) << again.output();
}

// The demo script answers for its command line before it builds anything. It runs here from a copy without the
// sources, so that a build it should not have started fails at once instead of building.
TEST(demo_script, says_how_it_is_used_and_refuses_what_it_does_not_take) {
    const workspace folder;
    for (const char* name : {"demo", "common.sh"})
        folder.write("scripts/" + std::string(name), files::read_file(source_directory() + "/scripts/" + name).value());
    // Both designs exist, so the call that names two of them can be refused only for their number.
    folder.write("a.zbs", example("counter.zbs"));
    folder.write("b.zbs", example("counter.zbs"));
    struct call {
        std::vector<std::string> words;
        int status;
        std::string says;
    };
    const call calls[] = {
        {{"-h"}, 0, "Usage: scripts/demo [DESIGN.zbs]"},
        {{"--help"}, 0, "Usage: scripts/demo [DESIGN.zbs]"},
        {{"-x"}, 2, "unknown option -x"},
        {{"a.zbs", "b.zbs"}, 2, "one design at a time"},
        {{"missing.zbs"}, 2, "there is no file missing.zbs"},
    };
    for (const auto& [words, status, says] : calls) {
        // The words are copied because the table is constant and words[0] still labels the
        // failures.
        auto arguments = words;
        arguments.insert(arguments.begin(), "scripts/demo");
        const auto run = folder.run("bash", arguments);
        EXPECT_EQ(run.status, status) << words[0] << run.output();
        EXPECT_TRUE(run.says(says)) << words[0] << run.output();
        EXPECT_FALSE(run.says("Building")) << words[0];
    }
}

} // namespace
} // namespace zolt::test
