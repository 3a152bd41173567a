// Trees that the compiler could not have written: every reader refuses them alike, and a sample of the sweep of
// single-line edits holds to the rule that a tree taken is a tree whose source compiles.
#include "lib/files/input.hpp"
#include "lib/files/stopped_run.hpp"
#include "lib/tree/reader.hpp"
#include "tests/chain/tree_edits.hpp"
#include "tests/chain/tree_lines.hpp"
#include "tests/support/tool_chain.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

namespace zolt::chain {
namespace {

using ::testing::HasSubstr;

/// Deletes the line `wanted` that stands after `before` and above `above`.
line_edit remove(std::string before, std::string wanted, std::string above) {
    return [=](std::vector<std::string>& lines) -> std::size_t {
        for (auto at = find_line(lines, before, wanted); at != 0; at = find_line(lines, before, wanted, at + 1)) {
            if (at + 1 < lines.size() && words_of(lines[at + 1]) == words_of(above)) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
                return at + 1;
            }
        }
        return 0;
    };
}

/// The first CHECK's first inverted signal.
std::size_t gnd_in_a_check(std::vector<std::string>& lines) {
    const auto check = find_line(lines, "", "4 47");
    const auto inverted = check == 0 ? 0 : find_line(lines, "", "5 18", check);
    if (inverted == 0)
        return 0;
    lines[inverted] = "5 75";
    return inverted + 1;
}

const hand_edit hand_edits[] = {
    {"an undeclared clock", "counter.zbs", "zoltmin -tre2tre", change("5 1 Q[0]", "4 1 CLK", "4  1  CLKX")},
    {"an undeclared name in a product", "counter.zbs", "zoltmin -tre2tre",
     change("4  17", "5 1 COUNT", "5  1  COUNTX")},
    {"a name with a trailing blank", "counter.zbs", "zoltmin -tre2tre", change("5 1 Q[0]", "4 1 CLK", "4  1  CLK ")},
    {"a name in lower case", "bus_port.zbs", "zoltmin -tre2tre", change("3 24", "4 1 BUS[5]", "4  1  bus[5]")},
    {"a name below another as its index", "counter.zbs", "zoltmin -tre2tre", remove("5 1 LOAD", "5 18", "6 1 COUNT")},
    {"a name below another in a FOR's CHECK", "traffic_light.zbs", "zoltmin -tre2tre",
     remove("7 1 SIDE_GREEN", "7 18", "8 1 MAIN_AMBER")},
    {"a register assignment to a combinatorial pin", "bus_port.zbs", "zoltmin -tre2tre",
     change("6 1 WRITE", "3 24", "3  10")},
    {"a pin kind among the signals of a CHECK", "counter.zbs", "zoltexp", gnd_in_a_check},
    // The language has no .D: a register's D input is its own assignment
    {"a .D, which no stage writes", "bus_port.zbs", "zoltmin -tre2tre", change("3 24", "4 53", "4  611")},
    // Only an EQUATIONS section moves a MINIMIZE mark to a statement's place; elsewhere it is a line like any other
    {"a MINIMIZE mark as a vector's range", "bus_port.zbs", "zoltmin -tre2tre", change("5 1 BUS", "6 302", "6  301")},
};

class tree_from_the_compiler : public testing::TestWithParam<hand_edit> {};

TEST_P(tree_from_the_compiler, is_refused_by_every_reader_with_the_line) {
    const auto& row = GetParam();
    test::use_build_as_installation();
    expect_refused_with_the_line(row, example_tree_after(row.source, row.stage));
}

/// Each reader says where the tree is wrong and why, on its terminal and in its log.
TEST(tree_from_the_compiler, is_refused_with_the_line_and_the_reason_by_every_reader) {
    test::use_build_as_installation();
    const auto tree = example_tree_after("counter.zbs", "zoltmin -tre2tre");
    auto lines = lines_of(tree);
    const auto line = change("5 1 Q[0]", "4 1 CLK", "4  1  CLKX")(lines);
    ASSERT_NE(line, 0u);
    const auto said = "line " + std::to_string(line) + ": the name \"CLKX\" is not declared";
    const struct {
        const char* program;
        support::arguments words;
        const char* log;
    } readers[] = {
        {"zoltbpp", {"-log", "r"}, "r.LOG"},
        {"zoltexp", {"-log", "r"}, "r.log"},
        {"zoltmin", {"-tre2tre", "-log", "r"}, "r.log"},
        {"zolttpl2", {std::string(tree::default_tree_name), "-zbs", "back.zbs", "-log", "r.log"}, "r.log"},
        {"zoltsimu", {"-log", "r"}, "r.log"},
    };
    for (const auto& reader : readers) {
        const test::workspace folder;
        folder.write(std::string(tree::default_tree_name), joined(lines));
        auto words = reader.words;
        words.resize(words.size() - 2); // without -log
        const auto run = test::run_in_process(reader.program, words);
        EXPECT_NE(run.status, 0) << reader.program;
        EXPECT_THAT(run.output(), HasSubstr(said)) << reader.program;
        const auto logged = test::run_in_process(reader.program, reader.words);
        EXPECT_NE(logged.status, 0) << reader.program;
        EXPECT_THAT(files::read_file(reader.log).value_or(""), HasSubstr(said)) << reader.program;
    }
}

INSTANTIATE_TEST_SUITE_P(hand_edits, tree_from_the_compiler, testing::ValuesIn(hand_edits),
                         [](const auto& row) { return test_name_of(row.param.name); });

std::vector<staged_tree> all_staged_trees(const std::vector<std::string>& sources) {
    std::vector<staged_tree> trees;
    for (const auto& source : sources) {
        const test::workspace folder;
        const auto text = files::read_file(source).value_or("");
        const auto name = source.substr(source.rfind('/') + 1);
        folder.write(name, text);
        for (auto& staged : staged_trees(name))
            trees.push_back(std::move(staged));
    }
    return trees;
}

std::vector<std::string> example_sources() {
    std::vector<std::string> sources;
    for (const auto* name : {"address_decoder", "bus_port", "counter", "register_file", "serial_transmitter",
                             "seven_segment", "traffic_light", "vending_machine"})
        sources.push_back(test::source_directory() + "/examples/" + name + ".zbs");
    return sources;
}

/// Designs whose simulations hold FOR, IF and ELSE, WHILE, a FOR variable compared with a number, radix numbers and
/// nested blocks, which no example has, so that the edits reach them too.
std::vector<std::string> design_sources() {
    return {test::source_directory() + "/tests/chain/designs/loops.zbs",
            test::source_directory() + "/tests/chain/designs/nested.zbs"};
}

TEST(trees_of_the_chain, are_all_taken_at_every_stage) {
    test::use_build_as_installation();
    auto sources = example_sources();
    std::ranges::copy(design_sources(), std::back_inserter(sources));
    sources.push_back(test::source_directory() + "/tests/compiler/everything.zbs");
    const auto trees = all_staged_trees(sources);
    EXPECT_GE(trees.size(), 30u);
    const test::workspace folder;
    for (const auto& staged : trees) {
        const auto outcome = try_tree(staged.tree, true);
        EXPECT_TRUE(outcome.taken && !outcome.failing && !outcome.simulated_otherwise)
            << staged.example << " after " << staged.stage << ": " << outcome.readers << "; " << outcome.why;
    }
}

/// A register input over a signal of any declaration: the compiler writes ":=" for it, the post-processor the
/// signal's declared storage. Every stage's tree must be taken by every reader.
TEST(trees_of_the_chain, take_register_inputs_over_every_declaration) {
    test::use_build_as_installation();
    struct declaration {
        std::string pin;    ///< the PIN line
        std::string target; ///< the name that the equation assigns
        std::string also;   ///< another equation that the signal needs, if any
    };
    const declaration declarations[] = {
        {"PIN ? Y COMB", "Y", ""}, {"PIN ? Y REG", "Y", ""},           {"PIN ? Y LAT", "Y", "Y = A"},
        {"PIN ? Y", "Y", ""},      {"PIN ? Y[0..1] COMB", "Y[0]", ""}, {"PIN ? Y[0..1] LAT", "Y[1]", "Y[1] = A"},
    };
    std::size_t compiled = 0;
    for (const auto* device : {"ZOLT610", "ZOLT845", "ZEB24L"})
        for (const auto& declared : declarations)
            for (const auto* suffix : {".J", ".K", ".R", ".S", ".T1", ".T2"})
                for (const auto* written : {"=", ":=", "*="}) {
                    const auto source = "CHIP j " + std::string(device) + "\nPIN ? A\n" + declared.pin +
                                        "\nEQUATIONS\n" + declared.target + suffix + " " + written + " A\n" +
                                        declared.also + "\n";
                    const auto where = source + "(" + device + ")";
                    std::vector<staged_tree> trees;
                    {
                        const test::workspace folder;
                        folder.write("j.zbs", source);
                        trees = staged_trees("j.zbs");
                    }
                    if (trees.empty())
                        continue; // zoltpar refuses the source
                    ++compiled;
                    std::string stages;
                    for (const auto& staged : trees)
                        stages += staged.stage + ", ";
                    // The minimiser is for the ZOLT devices only
                    EXPECT_THAT(stages,
                                HasSubstr(device[0] == 'Z' && device[1] == 'O' ? "zoltmin -tre2tre" : "zoltexp"))
                        << where << "stages: " << stages;
                    const test::workspace folder;
                    for (const auto& staged : trees) {
                        try {
                            tree::parse_design(staged.tree);
                        } catch (const tree::read_error& refused) {
                            ADD_FAILURE() << where << " after " << staged.stage << ": " << refused.what();
                        }
                        if (staged.stage == "zoltmin -pla2tre")
                            continue; // its PLA has no .T1 or .T2 of a device without them, so zolttpl2 writes none
                        const auto outcome = try_tree(staged.tree);
                        EXPECT_FALSE(outcome.failing) << where << " after " << staged.stage << ": " << outcome.why;
                        EXPECT_THAT(outcome.readers, HasSubstr("zolttpl2")) << where << " after " << staged.stage;
                    }
                }
    EXPECT_GE(compiled, 100u);
}

/// The place of each line of the counter's first list: the line of pin 1 is the one after the chip's pin count.
std::size_t first_list_line(const std::vector<std::string>& lines) {
    const auto chip = find_line(lines, "", "2 1 COUNTER");
    return chip == 0 ? 0 : chip + 2;
}

/// Only the readers that load the device table can tell which places of the device are VCC and GND. On the ZOLT845,
/// pins 1 and 2 are GND and pins 14 and 15 VCC.
TEST(tree_from_the_compiler, has_its_supply_pins_where_the_device_has_them) {
    test::use_build_as_installation();
    const auto tree = example_tree_after("counter.zbs", "zoltmin -tre2tre");
    const auto original = lines_of(tree);
    const auto pin_1 = first_list_line(original);
    ASSERT_NE(pin_1, 0u);
    ASSERT_EQ(words_of(original[pin_1]), words_of("2 75"));
    ASSERT_EQ(words_of(original[pin_1 + 13]), words_of("2 74"));
    const struct {
        const char* name;
        std::function<void(std::vector<std::string>&)> edit;
        const char* said;
    } edits[] = {
        {"a line of the list deleted", [&](auto& lines) { lines.erase(lines.begin() + pin_1 + 2); },
         "the chip's list of pins and nodes has 292 places, but the ZOLT845 has 293: a line of it is missing or "
         "doubled"},
        {"a line of the list duplicated", [&](auto& lines) { lines.insert(lines.begin() + pin_1, "2  73"); },
         "has 294 places, but the ZOLT845 has 293"},
        {"the pin count changed to go with a deleted line",
         [&](auto& lines) {
             lines[pin_1 - 1] = "2  234  99";
             lines.erase(lines.begin() + pin_1 + 2);
         },
         "the chip has 99 pins, but the ZOLT845 has 100"},
        {"an unused pin and a GND pin changed round",
         [&](auto& lines) {
             lines[pin_1] = "2  73";
             lines[pin_1 + 2] = "2  75";
         },
         "pin 3 holds GND, which is no GND pin of the ZOLT845"},
        {"a signal on a VCC pin", [&](auto& lines) { lines[pin_1 + 13] = "2  1  SPARE"; },
         "pin 14 holds the signal \"SPARE\", but it is a VCC pin of the ZOLT845"},
    };
    for (const auto& row : edits) {
        auto lines = original;
        row.edit(lines);
        tree::parse_design(joined(lines)); // in the shape of a tree
        const test::workspace folder;
        for (const auto& program : {"zoltbpp", "zoltexp", "zoltmin", "zolttpl2", "zoltsimu"}) {
            folder.write(std::string(tree::default_tree_name), joined(lines));
            const auto run = test::run_in_process(
                program, std::string(program) == "zoltmin" ? support::arguments{"-tre2tre"} : support::arguments{});
            EXPECT_NE(run.status, 0) << row.name << ": " << program;
            EXPECT_THAT(run.output(), HasSubstr(row.said)) << row.name << ": " << program;
        }
        EXPECT_FALSE(try_tree(joined(lines)).taken) << row.name;
    }
}

/// Which names are hard macros only the device table knows, and a signal may have the name of one; so the readers that
/// load the table refuse a .SETUP of any other name, as the compiler does.
TEST(tree_from_the_compiler, sets_up_only_a_hard_macro_of_the_device_table) {
    test::use_build_as_installation();
    const auto tree = example_tree_after("vending_machine.zbs", "zoltmin -tre2tre");
    auto lines = lines_of(tree);
    const auto clock = find_line(lines, "", "5 1 _ST0") - 1; // the .CLKF above the state bit
    ASSERT_EQ(words_of(lines.at(clock)), words_of("4 50"));
    lines[clock] = "4  52";
    tree::parse_design(joined(lines)); // the reader cannot tell
    const test::workspace folder;
    for (const auto& program : {"zoltbpp", "zoltexp", "zoltmin", "zolttpl2", "zoltsimu"}) {
        folder.write(std::string(tree::default_tree_name), joined(lines));
        const auto run = test::run_in_process(
            program, std::string(program) == "zoltmin" ? support::arguments{"-tre2tre"} : support::arguments{});
        EXPECT_NE(run.status, 0) << program;
        EXPECT_THAT(run.output(), HasSubstr(".SETUP names \"_ST0\", which is no hard macro of the device table"))
            << program;
    }
    EXPECT_FALSE(try_tree(joined(lines)).taken);
}

/// A design in a corner of the language that the examples do not reach, and what the chain makes of it.
struct corner {
    std::string name;
    std::string source;
    test::chain_options options;
    /// What the simulator says of a design that it cannot run for a reason of its own; empty when its checks pass.
    std::string refusal;
};

void PrintTo(const corner& row, std::ostream* out) {
    *out << row.name;
}

const corner corners[] = {
    {"an inverted FOR variable tested in a simulation",
     "CHIP t ZOLT610\nPIN ? CLK\nPIN ? A\nPIN ? Y COMB\n"
     "STATE\nCLKF = CLK\nIDLE := A -> RUN\nRUN := VCC -> IDLE\n"
     "EQUATIONS\nY = A\n"
     "SIMULATION\nSETF /CLK /A\nFOR I := 0 TO 3 DO BEGIN\n"
     "  IF /I = 2 THEN BEGIN SETF A END ELSE BEGIN SETF /A END\n  CLOCKF CLK\n"
     "  IF I = 2 THEN BEGIN CHECK Y END ELSE BEGIN CHECK /Y END\nEND\n"},
    // zoltbpp passes no group of one letter on; the source written back names it, undeclared, as the tree does
    {"a group of one letter in the condition of a simulation",
     "CHIP t ZOLT610\nPIN ? A\nPIN ? Q COMB\nPIN ? Y COMB\nGROUP G Q Y\n"
     "EQUATIONS\nG = A\n"
     "SIMULATION\nSETF A\nIF G THEN BEGIN CHECK Q END\nWHILE G = 0 DO BEGIN SETF A END\n",
     {},
     "S3130  An expression holds an item that cannot be evaluated: G is no pin or node"},
    // ... and a FOR that uses its own variable tells such a group from a renamed variable
    {"a group of one letter compared with a number in a FOR",
     "CHIP t ZOLT610\nPIN ? A\nPIN ? Q COMB\nPIN ? Y COMB\nGROUP G Q Y\n"
     "EQUATIONS\nG = A\n"
     "SIMULATION\nSETF A\nFOR I := 1 TO 2 DO BEGIN\n  IF I = 2 THEN BEGIN CHECK Q END\n"
     "  IF G = 2 THEN BEGIN CHECK Y END\nEND\n",
     {},
     "S3130  An expression holds an item that cannot be evaluated: G is no pin or node"},
    {"a group of one letter among the signals of a machine",
     "CHIP t ZOLT610\nPIN ? CLK\nPIN ? A\nPIN ? X COMB\nPIN ? Y COMB\nGROUP G X Y\n"
     "STATE\nMOORE_MACHINE : M G\nCLKF = CLK\nIDLE := A -> RUN\nRUN := VCC -> IDLE\nRUN.OUTF = X * Y\n"
     "SIMULATION\nSETF /CLK A\nPRELOAD IDLE\nCLOCKF CLK\nCHECK RUN X Y\n"},
    {"a signal that a test also leaves unspecified",
     "CHIP t ZOLT610\nPIN ? A\nPIN ? B\nPIN ? Y COMB\n"
     "EQUATIONS\nY = A * B\n"
     "SIMULATION\nSETF A, B, %A = 6\nCHECK Y, %Y = 2\n",
     {},
     "S3360  The statement names A twice"},
    {"a signature and a collector with control characters",
     "CHIP t ZOLT610\nPIN ? A\nPIN ? Y COMB\nSIGNATURE = #h1F\x01\x7f\nCOLLECTOR to\x1b[1mfit\n"
     "EQUATIONS\nY = /(A * /A) * A\n"
     "SIMULATION\nSETF A\nCHECK Y\n"},
    {"a machine of one state, preloaded", "CHIP t ZOLT610\nPIN ? CLK\nPIN ? A\nPIN ? Y COMB\n"
                                          "STATE\nCLKF = CLK\nIDLE := VCC -> IDLE\nIDLE.OUTF = Y\n"
                                          "SIMULATION\nSETF /CLK A\nPRELOAD IDLE\nCHECK IDLE Y\n"},
    {"the setup of a hard macro whose name a signal has", "CHIP t ZOLT610\nPIN ? A\nPIN ? GRAYCTR_8 COMB\n"
                                                          "EQUATIONS\nGRAYCTR_8 = A\nGRAYCTR_8.SETUP = 5\n"
                                                          "SIMULATION\nSETF A\nCHECK GRAYCTR_8\n"},
    {"a latched node paired with a combinatorial pin",
     "CHIP t ZOLT610\nPIN ? A\nPIN ? B\nPIN ? P COMB\nNODE ? N LAT PAIR P\n"
     "EQUATIONS\nN *= A * B * (A + B)\nN.CLKF = B\n"
     "SIMULATION\nSETF A B\nCHECK P N\nSETF /A\nCHECK /P /N\n"},
    {"a JK register on a combinatorial pin, built as D",
     "CHIP t ZOLT610\nPIN ? CLK\nPIN ? A\nPIN ? B\nPIN ? Y COMB\n"
     "EQUATIONS\nY.J := A\nY.K := B * (A + /A)\nY.CLKF = CLK\n"
     "SIMULATION\nSETF /CLK A /B\nPRELOAD /Y\nCLOCKF CLK\nCHECK Y\n"
     "SETF /A B\nCLOCKF CLK\nCHECK /Y\nSETF A\nCLOCKF CLK\nCHECK Y\nCLOCKF CLK\nCHECK /Y\n",
     {.minimiser = {"-d"}}},
};

class design_in_a_corner : public testing::TestWithParam<corner> {};

/// Each tree that a stage writes from a source that compiles is taken by every stage after it, by the simulator and
/// by zolttpl2, whose source compiles again.
TEST_P(design_in_a_corner, has_every_tree_of_the_chain_taken) {
    const auto& row = GetParam();
    test::use_build_as_installation();
    const test::workspace folder;
    folder.write("t.zbs", row.source);
    test::tool_chain chain(row.options);
    ASSERT_TRUE(chain.compile("t.zbs")) << chain.transcript();
    for (bool going = true; going;) {
        try {
            tree::read_design(std::string(tree::default_tree_name));
        } catch (const tree::read_error& refused) {
            FAIL() << refused.what() << "\n" << chain.transcript();
        }
        going = chain.run_next_stage();
    }
    ASSERT_NE(chain.last_run().status, support::exit_failure) << chain.transcript();

    const bool simulated = chain.simulate();
    EXPECT_FALSE(chain.last_run().says("not a usable design tree")) << chain.transcript();
    ASSERT_TRUE(chain.convert("back.zbs")) << chain.transcript();
    if (!row.refusal.empty()) {
        EXPECT_THAT(chain.transcript(), HasSubstr(row.refusal));
        return;
    }
    EXPECT_TRUE(simulated) << chain.transcript();
    EXPECT_TRUE(chain.compile("back.zbs")) << files::read_file("back.zbs").value_or("") << chain.transcript();
}

INSTANTIATE_TEST_SUITE_P(corners, design_in_a_corner, testing::ValuesIn(corners), [](const auto& row) {
    auto name = row.param.name;
    std::ranges::replace_if(
        name, [](char c) { return !std::isalnum(c); }, '_');
    return name;
});

/// An edit of the hand that the sweep makes: of a line whose words are `before`, which follows a line whose words are
/// `marker`, into one whose words are `after`.
struct swept_edit {
    std::string example;
    std::string stage;
    std::string kind;
    std::string marker;
    std::string before;
    std::string after;
};

void PrintTo(const swept_edit& row, std::ostream* out) {
    *out << row.kind << " of `" << row.before << "` in " << row.example << " after " << row.stage;
}

/// Edits of the kinds that the readers were found to take although the compiler never writes them, so that the
/// programs read a design that no source says. Each one is among those that the sweep makes.
const swept_edit listed_edits[] = {
    {"traffic_light.zbs", "zoltmin -tre2tre", "number+x", "7 4 1", "7 4 3", "7 4 3x"},
    {"traffic_light.zbs", "zoltmin -tre2tre", "number 4294967298", "7 4 1", "7 4 3", "7 4 4294967298"},
    {"traffic_light.zbs", "zoltmin -tre2tre", "number empty", "7 4 1", "7 4 3", "7 4"},
    {"serial_transmitter.zbs", "zoltmin -tre2tre", "name->group", "4 50", "5 1 SHIFT[2]", "5 1 DATA_PATH"},
    {"serial_transmitter.zbs", "zoltmin -tre2tre", "target->the one before", "3 10", "4 1 SHIFT[1]", "4 1 SHIFT[0]"},
    {"serial_transmitter.zbs", "zoltmin -tre2tre", "operator 16->36", "4 1 SHIFT[1]", "4 16", "4 36"},
    {"seven_segment.zbs", "zoltpar", "operator 302->19", "5 1 SEG", "6 302", "6 19"},
    {"bus_port.zbs", "zoltpar", "operator 302->19", "6 1 PORT", "7 302", "7 19"},
    {"traffic_light.zbs", "zoltmin -tre2tre", "name->signal", "5 10", "6 1 I", "6 1 CLK"},
    {"counter.zbs", "zoltmin -tre2tre", "name->signal", "1 60", "2 1 COUNTER", "2 1 CLK"},
    // a FOR variable in a STATE section's clock
    {"traffic_light.zbs", "zoltbpp", "name->FOR variable", "2 50", "3 1 CLK", "3 1 I"},
    {"vending_machine.zbs", "zoltbpp", "name->signal", "3 54", "4 2 PAID_5", "4 2 CLK"},
    // in a condition's product
    {"serial_transmitter.zbs", "zoltpar", "operator 17->36", "3 3 LAST_BIT", "3 17", "3 36"},
    // SHIFTING = /_ST0 * _ST1 becomes a second equation of the register: /_ST0 = _ST1
    {"serial_transmitter.zbs", "zoltmin -tre2tre", "two deleted", "3 24", "4 1 SHIFTING", "5 18"},
    // the comparand of IF I = 2 in a simulation's FOR
    {"loops.zbs", "zoltmin -tre2tre", "number+x", "8 1 I", "8 4 2", "8 4 2x"},
    {"loops.zbs", "zoltmin -tre2tre", "number negative", "8 1 I", "8 4 2", "8 4 -2"},
    {"loops.zbs", "zoltmin -tre2tre", "number with a plus", "8 1 I", "8 4 2", "8 4 +2"},
    {"loops.zbs", "zoltmin -tre2tre", "number 99999999999", "8 1 I", "8 4 2", "8 4 99999999999"},
    {"loops.zbs", "zoltmin -tre2tre", "number 4294967298", "8 1 I", "8 4 2", "8 4 4294967298"},
    {"loops.zbs", "zoltmin -tre2tre", "number empty", "8 1 I", "8 4 2", "8 4"},
    // the FOR variable of IF I = 2 changed into a signal
    {"loops.zbs", "zoltmin -tre2tre", "name->signal", "7 24", "8 1 I", "8 1 CLK"},
    // the variable of a FOR head changed, with an IF J = 2 in its body
    {"nested.zbs", "zoltmin -tre2tre", "name->signal", "7 10", "8 1 J", "8 1 CLK"},
    {"nested.zbs", "zoltmin -tre2tre", "name->signal", "11 24", "12 1 J", "12 1 CLK"},
};

/// The tree after each listed edit, as the sweep makes it; empty for one that it does not make.
std::vector<std::string> swept_trees() {
    std::map<std::string, std::string> trees; // by example and stage
    std::vector<std::string> swept;
    for (const auto& row : listed_edits) {
        auto& tree = trees[row.example + " " + row.stage];
        if (tree.empty())
            tree = example_tree_after(row.example, row.stage);
        const auto lines = lines_of(tree);
        std::string found;
        each_edit(
            tree, all_families(), [](const std::string&) { return true; },
            [&](const tree_edit& edit) {
                const auto at = static_cast<std::size_t>(edit.line - 1);
                if (!found.empty() || edit.kind != row.kind || at == 0 ||
                    words_of(lines[at - 1]) != words_of(row.marker) || words_of(lines[at]) != words_of(row.before))
                    return;
                if (const auto edited = lines_of(edit.tree);
                    at < edited.size() && words_of(edited[at]) == words_of(row.after))
                    found = edit.tree;
            });
        swept.push_back(std::move(found));
    }
    return swept;
}

TEST(edits_of_the_hand, include_each_listed_edit) {
    test::use_build_as_installation();
    const auto swept = swept_trees();
    for (std::size_t row = 0; row < swept.size(); ++row)
        EXPECT_FALSE(swept[row].empty()) << testing::PrintToString(listed_edits[row]);
}

TEST(edits_of_the_hand, listed_are_refused_or_hold_to_both_oracles) {
    test::use_build_as_installation();
    const auto swept = swept_trees();
    const test::workspace folder;
    for (std::size_t row = 0; row < swept.size(); ++row) {
        const auto outcome = try_tree(swept[row], true);
        EXPECT_FALSE(outcome.failing || outcome.simulated_otherwise)
            << testing::PrintToString(listed_edits[row]) << ": taken by " << outcome.readers << "; " << outcome.why;
    }
}

/// A fixed sample of the kinds of edit beyond a single line's deletion, duplication, misspelling and kin token, held
/// to both oracles; build/tests/chain/sweep makes every edit.
TEST(edits_of_every_kind, that_a_reader_takes_compile_and_simulate_alike) {
    test::use_build_as_installation();
    const auto trees = all_staged_trees(example_sources());
    const test::workspace folder;
    const auto figures = sweep(
        trees, {.families = all_families() & ~single_line_families(), .simulate = true, .stride = 199, .first = 5});
    EXPECT_GE(figures.made, 100u);
    EXPECT_GT(figures.taken, 0u);
    for (const auto& failure : figures.failures)
        ADD_FAILURE() << failure;
}

/// Each design goes through every stage, and its simulation passes all its checks, in its FOR and WHILE loops and in
/// both branches of its IFs.
TEST(designs_of_the_sweep, go_through_the_chain_and_pass_their_checks) {
    test::use_build_as_installation();
    for (const auto& source : design_sources()) {
        const test::workspace folder;
        folder.write("d.zbs", files::read_file(source).value_or(""));
        test::tool_chain chain;
        ASSERT_TRUE(chain.build("d.zbs")) << source << "\n" << chain.transcript();
        EXPECT_TRUE(chain.simulate()) << source << "\n" << chain.transcript();
        EXPECT_TRUE(chain.last_run().says("End of the simulation")) << source << "\n" << chain.transcript();
    }
}

/// A fixed sample of every kind of edit in the designs' trees, held to both oracles; build/tests/chain/sweep --designs
/// makes every edit.
TEST(edits_of_the_designs, that_a_reader_takes_compile_and_simulate_alike) {
    test::use_build_as_installation();
    const auto trees = all_staged_trees(design_sources());
    const test::workspace folder;
    const auto figures = sweep(trees, {.families = all_families(), .simulate = true, .stride = 397, .first = 3});
    EXPECT_GE(figures.made, 90u);
    EXPECT_GT(figures.taken, 0u);
    for (const auto& failure : figures.failures)
        ADD_FAILURE() << failure;
}

/// A fixed sample; build/tests/chain/sweep makes every edit.
TEST(single_line_edits, that_a_reader_takes_give_a_source_that_compiles) {
    test::use_build_as_installation();
    const auto trees = all_staged_trees(example_sources());
    const test::workspace folder;
    const auto figures = sweep(trees, {.stride = 199, .first = 7});
    EXPECT_GE(figures.made, 100u);
    EXPECT_GT(figures.taken, 0u);
    for (const auto& failure : figures.failures)
        ADD_FAILURE() << failure;
}

// The sweep runs as a program, and a program holds the stop signals off in every thread for one thread of its own to
// answer. The process that runs a simulation apart has no such thread, and its time limit must still end it.
TEST(a_simulation_that_never_ends, is_stopped_in_a_process_that_takes_the_stop_signals) {
    test::use_build_as_installation();
    const auto tree = source_tree_after("t.zbs",
                                        "CHIP t ZOLT610\nPIN ? CLK\nPIN ? A\nPIN ? Y COMB\nEQUATIONS\nY = A\n"
                                        "SIMULATION\nSETF /CLK /A\nWHILE /A DO BEGIN\n  CLOCKF CLK\nEND\n",
                                        "zoltbpp");
    ASSERT_FALSE(tree.empty());
    const test::workspace folder;
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0); // so that a simulation left running goes with it
        files::take_stop_signals();
        const auto outcome = try_tree(tree);
        ::_exit(outcome.taken ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    constexpr auto patience = std::chrono::seconds(60); // far more than the simulation's limit, even when sanitized
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the simulation was not stopped";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
} // namespace zolt::chain
