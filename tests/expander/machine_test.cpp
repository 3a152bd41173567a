// Small machines whose equations, codes and messages are worked out by hand.
#include "lib/tree/stage_flags.hpp"
#include "tests/expander/expansion_run.hpp"

#include <gmock/gmock.h>

namespace zolt::expander {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using tree::token;

/// Each device has the inputs CLK, A and B, and the registers Q0, Q1 and R. The ZOLT ones also have X and Y.
std::string chip(const std::string& device) {
    const auto head = "CHIP T " + device + '\n';
    // Question marks leave the places open here, while the other devices get numbers. The newline
    // at the end lets a case go on with declarations of its own, such as NODE 1 ALL.
    if (device.starts_with("ZOLT"))
        return head + "PIN ? CLK PIN ? A PIN ? B PIN ? Q0 REG PIN ? Q1 REG PIN ? R REG PIN ? X COMB PIN ? Y\n";
    return head + "PIN 1 CLK PIN 2 A PIN 3 B PIN 15 Q0 REG PIN 16 Q1 REG PIN 17 R REG\n";
}

// S0 waits for A and S1 lasts one step, so Q0 rises where A * /Q0, and falls or stays low where /A
// * /Q0 + Q0. Many expected equations below are built from these two sums.
const std::string two_states = " S0 = /Q0  S1 = Q0  S0 := A -> S1 +-> S0  S1 := VCC -> S0 ";
// A ring without conditions and without codes, so a case can put codes of its own in front or
// leave them to the expander.
const std::string three_states = " S0 := VCC -> S1  S1 := VCC -> S2  S2 := VCC -> S0 ";
// Three states on two bits leave the code Q0 * Q1 free, and a start state can be moved there.
const std::string three_codes = " S0 = /Q0 * /Q1  S1 = Q0 * /Q1  S2 = /Q0 * Q1 ";
// CHECK with a state's name comes back from the expander as the bits of its code, so this reads
// the final codes out of the tree.
const std::string check_three = " SIMULATION CHECK S0 CHECK S1 CHECK S2 ";

// The same machine goes through different register inputs. The T form joins both changes, A * /Q0
// out of S0 and Q0 out of S1. With no start given, .R also repeats the reset in S0 where /A; with
// POWER_UP -> S1 the register is known to be low there, so .R shrinks to Q0.
TEST(machines, each_type_of_register_gets_its_equations) {
    const struct {
        std::string device;
        lines options;
        std::string clauses;
        lines equations;
    } cases[] = {
        {"ZOLT610", {}, "CLKF = CLK", {"Q0.CLKF = CLK", "Q0 := A * /Q0", "/Q0 := /A * /Q0 + Q0"}},
        {"ZOLT610", {"-T", "-1eqn"}, "", {"Q0.T := A * /Q0 + Q0"}},
        {"ZEB24G", {"-dt", "-t"}, "", {"Q0 := A * /Q0", "/Q0 := /A * /Q0 + Q0", "Q0.T := A * /Q0 + Q0"}},
        {"ZEB24A", {"-t"}, "NCLKF = CLK", {"/Q0.CLKF = CLK", "Q0 := A * /Q0", "/Q0 := /A * /Q0 + Q0"}},
        {"ZEB20R", {}, "", {"/Q0 := /A * /Q0 + Q0", "Q0 := A * /Q0"}},
        {"KVR28G", {}, "", {"Q0.R := /A * /Q0 + Q0", "Q0.S := A * /Q0"}},
        {"KVR28G", {}, "START_UP := POWER_UP -> S1", {"Q0.R := Q0", "Q0.S := A * /Q0"}},
        {"KVR24J",
         {},
         "START_UP := POWER_UP -> S1",
         {"Q0.J := A * /Q0", "/Q0.J := Q0 + /A", "Q0.K := Q0", "/Q0.K := /Q0"}},
        {"KVR28G", {}, "MASTER_RESET", {"Q0.SETF = PR", "Q0.R := /A * /Q0 + Q0", "Q0.S := A * /Q0"}},
        {"KVR28G", {}, "OUTPUT_ENABLE", {"Q0.TRST = /OE", "Q0.R := /A * /Q0 + Q0", "Q0.S := A * /Q0"}},
    };
    for (const auto& each : cases) {
        expansion_run run(chip(each.device) + "STATE " + each.clauses + two_states);
        EXPECT_EQ(run.expand(each.options).equations(), each.equations) << each.device << run.result.out;
    }
}

// On the J-K device an input that is used comes with its complement: Q0.J := A * /Q0 * /Q1 goes
// with /Q0.J := Q1 + Q0 + /A. An input without use is missing, or written as GND where the
// expander has to hold it low.
TEST(machines, an_input_that_the_machine_never_needs_gets_no_equation) {
    // Q1 is never set: with no first state every branch resets it; with one it never changes.
    const std::string anywhere = " S0 = /Q0 * /Q1  S1 = Q0 * /Q1  S0 := A -> S1 +-> S0  S1 := VCC -> S0 ";
    // Both codes have Q1 high, and Q0 falls once, on the way out of POWER_UP. S1 branches only to
    // itself, so the one input needed is a reset of Q0 in Q0 * Q1, whose complement is /Q1 + /Q0.
    const std::string from_power_up = " POWER_UP = Q0 * Q1  S1 = /Q0 * Q1  POWER_UP := VCC -> S1  S1 := A -> S1 ";
    const struct {
        std::string device;
        std::string machine;
        lines equations;
    } cases[] = {
        {"KVR24J",
         anywhere,
         {"Q0.J := A * /Q0 * /Q1", "/Q0.J := Q1 + Q0 + /A", "Q0.K := /A * /Q0 * /Q1 + Q0 * /Q1",
          "/Q0.K := Q1 + A * /Q0", "Q1.K := A * /Q0 * /Q1 + /A * /Q0 * /Q1 + Q0 * /Q1", "/Q1.K := Q1"}},
        // Where .R must act, .S must not, so it is written.
        {"KVR28G",
         anywhere,
         {"Q0.R := /A * /Q0 * /Q1 + Q0 * /Q1", "Q0.S := A * /Q0 * /Q1",
          "Q1.R := A * /Q0 * /Q1 + /A * /Q0 * /Q1 + Q0 * /Q1", "Q1.S := GND"}},
        {"KVR24J", from_power_up, {"Q0.K := Q0 * Q1", "/Q0.K := /Q1 + /Q0"}},
        {"KVR28G", from_power_up, {"Q0.R := Q0 * Q1", "Q0.S := GND"}},
        // An output that is only ever reset, in states that it may change in; and one that keeps its value in S1.
        {"KVR24J",
         anywhere + "S0.OUTF = /R  S1.OUTF = /R",
         {"Q0.J := A * /Q0 * /Q1", "/Q0.J := Q1 + Q0 + /A", "Q0.K := /A * /Q0 * /Q1 + Q0 * /Q1",
          "/Q0.K := Q1 + A * /Q0", "Q1.K := A * /Q0 * /Q1 + /A * /Q0 * /Q1 + Q0 * /Q1", "/Q1.K := Q1",
          "R.K := /Q0 * /Q1 + Q0 * /Q1", "/R.K := Q1"}},
        {"KVR24J",
         from_power_up + "POWER_UP.OUTF = /R  S1.OUTF = /R",
         {"Q0.K := Q0 * Q1", "/Q0.K := /Q1 + /Q0", "R.K := Q0 * Q1", "/R.K := /Q1 + /Q0", "R.J := GND", "/R.J := VCC"}},
    };
    for (const auto& each : cases) {
        expansion_run run(chip(each.device) + "STATE " + each.machine);
        EXPECT_EQ(run.expand().equations(), each.equations) << each.device << each.machine << run.result.out;
    }
}

// The one CLKF statement reaches the state bit and both registered outputs but not X. R keeps its
// value in S0 and is set in S1, so R := /Q0 * R + Q0. X is low in both states, which leaves GND
// for X and /Q0 + Q0 for /X.
TEST(machines, each_output_is_stored_and_clocked_as_it_is_declared) {
    // X is combinatorial and comes first, Y follows the statements, and R is held in S0.
    expansion_run run(chip("ZOLT610") + "STATE DEFAULT_OUTPUT /X OUTPUT_HOLD R CLKF = CLK" + two_states +
                      "S0.OUTF := Y  S1.OUTF = VCC -> R * /Y");
    EXPECT_THAT(run.expand().equations(),
                ElementsAre("Q0.CLKF = CLK", "R.CLKF = CLK", "Y.CLKF = CLK", "Q0 := A * /Q0", "/Q0 := /A * /Q0 + Q0",
                            "X = GND", "/X = /Q0 + Q0", "R := /Q0 * R + Q0", "/R := /Q0 * /R", "Y := /Q0", "/Y := Q0"));
}

// The -t option gives the state bit a toggle input, while L keeps the *= of a latch, high in S0 by
// /Q0 and low in S1 by Q0.
TEST(machines, a_latched_output_stays_a_latch) {
    expansion_run run(chip("ZOLT610") + "PIN ? L LAT STATE" + two_states + "S0.OUTF = L  S1.OUTF = /L");
    EXPECT_THAT(run.expand({"-t"}).equations(), ElementsAre("Q0.T := A * /Q0 + Q0", "L *= /Q0", "/L *= Q0"));
}

TEST(machines, the_default_signal_sums_the_branches_of_its_states) {
    // S0 names a default of its own with +->, so it adds nothing to ANY. S1 branches on A and S2
    // on B without one, hence A * Q0 * /Q1 for S1 and B * /Q0 * Q1 for S2.
    expansion_run run(chip("KVR24J") + "NODE 9 ANY STATE" + three_codes + "S0 := A -> S1 +-> S0 " +
                      "DEFAULT_BRANCH S0 ANY MOORE_MACHINE  S1 := A -> S2  S2 := B -> S1");
    EXPECT_THAT(run.expand().equations(), Contains("ANY = A * Q0 * /Q1 + B * /Q0 * Q1")) << run.result.out;
}

// Without codes the ZOLT machine counts up from all low, 00, 10, 01 as _ST0 _ST1, and KVR28G
// counts down from all high, 11, 01, 10. Names already declared are passed over whatever their
// letter case, so _st0 and _ST2 leave _ST1 and _ST3. Where S1 has Q0 * /Q1, the incomplete S0 = Q0
// is filled up with Q1 high.
TEST(machines, codes_are_completed_separated_and_counted_out) {
    const struct {
        std::string device;
        std::string text;
        lines codes;
    } cases[] = {
        {"ZOLT610", "STATE", {"CHECK /_ST0 /_ST1", "CHECK _ST0 /_ST1", "CHECK /_ST0 _ST1"}},
        {"ZOLT610", "PIN ? _st0 PIN ? _ST2 STATE", {"CHECK /_ST1 /_ST3", "CHECK _ST1 /_ST3", "CHECK /_ST1 _ST3"}},
        // _S begins every name that the expander tries.
        {"ZOLT610", "PIN ? _S STATE", {"CHECK /_ST3E7 /_ST3E8", "CHECK _ST3E7 /_ST3E8", "CHECK /_ST3E7 _ST3E8"}},
        {"ZOLT610", "STATE S0 = Q0  S1 = Q0 * /Q1", {"CHECK Q0 Q1", "CHECK Q0 /Q1", "CHECK /Q0 /Q1"}},
        // The uncoded state must avoid both codes that the equal pair ends up with.
        {"ZOLT610", "STATE S0 = /Q0  S1 = /Q0", {"CHECK /Q0 /_ST0", "CHECK /Q0 _ST0", "CHECK Q0 /_ST0"}},
        {"KVR28G", "STATE", {"CHECK _ST0 _ST1", "CHECK /_ST0 _ST1", "CHECK _ST0 /_ST1"}},
        {"ZOLT610",
         "STATE START_UP := POWER_UP -> S2" + three_codes,
         {"CHECK /Q0 Q1", "CHECK Q0 /Q1", "CHECK /Q0 /Q1"}},
        {"KVR28G", "STATE START_UP := POWER_UP -> S1" + three_codes, {"CHECK /Q0 /Q1", "CHECK Q0 Q1", "CHECK /Q0 Q1"}},
    };
    // A start state must have the code that the registers wake up with. On ZOLT610 S2 therefore
    // exchanges /Q0 * Q1 for the all-low code of S0. On KVR28G the all-high code is free, so S1
    // moves there and the other two keep theirs.
    for (const auto& each : cases) {
        expansion_run run(chip(each.device) + each.text + three_states + check_three);
        EXPECT_EQ(run.expand().simulation(), each.codes) << each.text << run.result.out;
    }
}

// POWER_UP stands last in the text but takes the first code, 11. The count goes on down with S1
// and then S0, which ends up in the place that POWER_UP had.
TEST(machines, a_power_up_state_is_the_first_wherever_it_stands) {
    expansion_run run(chip("KVR28G") + "STATE S0 := VCC -> S1  S1 := VCC -> S0  POWER_UP := VCC -> S1 " +
                      "SIMULATION CHECK S0 CHECK S1");
    EXPECT_THAT(run.expand().simulation(), ElementsAre("CHECK _ST0 /_ST1", "CHECK /_ST0 _ST1"));
    // Two bits were added, and each gives its message.
    EXPECT_THAT(run.messages(), ElementsAre(1350, 1350));
    // The columns run from _ST1 to _ST0, so S1 shows 1 0 although its CHECK reads /_ST0 _ST1.
    EXPECT_TRUE(run.result.says(" POWER_UP        1       1      \n S1              1       0      \n"));
}

// 600 states need ten bits, as nine hold only 512 codes.
TEST(machines, a_large_machine_gets_a_code_for_every_state) {
    std::string source = chip("ZOLT865") + "STATE\n";
    // The modulo sends S599 back to S0, so each branch has a target that exists.
    for (int i = 0; i < 600; ++i)
        source += "S" + std::to_string(i) + " := VCC -> S" + std::to_string((i + 1) % 600) + '\n';
    expansion_run run(source + "SIMULATION CHECK S599");
    // With _ST0 as the lowest bit this is 1 + 2 + 4 + 16 + 64 + 512 = 599, the number of the state
    // itself.
    EXPECT_THAT(run.expand().simulation(), ElementsAre("CHECK _ST0 _ST1 _ST2 /_ST3 _ST4 /_ST5 _ST6 /_ST7 /_ST8 _ST9"));
    EXPECT_THAT(run.messages(), Contains(1280));
}

TEST(machines, added_bits_take_the_highest_free_registers) {
    expansion_run inverting("CHIP T ZEB20R PIN 18 USED STATE" + three_states);
    const auto pins = inverting.expand().design().top().positions;
    // positions counts from zero, so index 18 is pin 19 and index 16 is pin 17; pin 18 between
    // them is taken. On this device the added bits are declared inverted.
    EXPECT_EQ(pins.at(18), (tree::declaration{.name = "_ST0", .inverted = true}));
    EXPECT_EQ(pins.at(16), (tree::declaration{.name = "_ST1", .inverted = true}));

    // Nodes 2 to 9 share their macrocells with pins 15 to 22. Only nodes 9 and 6 and pin 19 come into question.
    expansion_run paired("CHIP T ZEB24X PIN 21 P REG PIN 18 P2 REG NODE 7 N REG NODE 6 M COMB "
                         "NODE 2..4 U[2..4] REG NODE 10 V NODE 11 W STATE" +
                         three_states);
    // Nodes follow the 24 pins in positions, and a node's partner is the pin 13 above it. Pins 21
    // and 18 rule out nodes 8 and 5, node 7 rules out pin 20, and nodes 2 to 4 rule out pins 15 to
    // 17. That leaves node 9 with pin 22, and pin 19, whose node 6 already holds the combinatorial
    // M.
    const auto places = paired.expand().design().top().positions;
    EXPECT_EQ(places.at(24 + 9 - 1).name, "_ST0");
    EXPECT_EQ(places.at(19 - 1).name, "_ST1");
    EXPECT_THAT(paired.messages(), ElementsAre(1350, 1358, 1350));
}

// The start state's code decides between set and reset for each bit: S2 is /Q0 * Q1, so B drives
// Q0.RSTF and Q1.SETF. On ZOLT610 a single .RSTF on ALL does it. The /R of START_UP.OUTF adds
// R.RSTF = B, although it stands at the POWER_UP branch.
TEST(machines, start_up_drives_the_resets) {
    const struct {
        std::string head;
        std::string start_up;
        lines equations;
    } cases[] = {
        {chip("ZOLT610") + "NODE 1 ALL", "START_UP := POWER_UP -> S0 + /B -> S0", {"ALL.RSTF = /B"}},
        {chip("ZOLT610") + "NODE 1 ALL", "START_UP := POWER_UP -> S0 + VCC -> S0", {"ALL.RSTF = GND"}},
        {chip("KVR30S"), "START_UP := B -> S2", {"Q0.RSTF = B", "Q1.SETF = B"}},
        {chip("KVR30K"),
         "START_UP := POWER_UP -> S1 + B -> S1  START_UP.OUTF := POWER_UP -> /R",
         {"Q0.SETF = B", "Q1.RSTF = B", "R.RSTF = B"}},
    };
    for (const auto& each : cases) {
        expansion_run run(each.head + " STATE " + each.start_up + three_codes + three_states);
        // A superset is enough, because the equations of the states are in the list too.
        EXPECT_THAT(run.expand().equations(), IsSupersetOf(each.equations)) << run.result.out;
    }
}

// A source in two parts, joined by the word STATE, and the messages that it must give in that
// order.
struct message_case {
    std::string head;
    std::string statements;
    std::vector<int> messages;
};

// The callers pass status 2 for warnings and 1 for errors. The tree and the folder's listing are
// taken after compiling and before expanding, so a difference can come only from the expander.
void expect_messages(const std::vector<message_case>& cases, int status) {
    for (const auto& each : cases) {
        SCOPED_TRACE(each.head + " STATE " + each.statements);
        expansion_run run(each.head + " STATE " + each.statements);
        const auto before = run.folder.read("VORTEN2.TRE");
        const auto files = run.folder.listing();
        EXPECT_EQ(run.expand().messages(), each.messages) << run.result.out;
        EXPECT_EQ(run.result.status, status);
        // A run that only warns still expands the tree, so the comparison with the files from
        // before makes sense for errors alone.
        if (status == 1) {
            EXPECT_EQ(run.folder.read("VORTEN2.TRE"), before);
            EXPECT_EQ(run.folder.listing(), files);
        }
    }
}

// These texts are expanded, but each leaves something in doubt. In the first S0 has no branch for
// /A; in the second NEXT_STATE finds no state after S1; in the third no other state leads to S2.
TEST(machines, doubtful_ones_give_warnings) {
    const auto zolt = chip("ZOLT610");
    // S0 and S1 get codes but no transitions, so each case can add its own without defining a
    // state twice.
    const std::string codes = " S0 = /Q0  S1 = Q0 ";
    expect_messages(
        {
            {zolt, codes + "S0 := A -> S1  S1 := VCC -> S0", {1310}},
            {zolt, "DEFAULT_BRANCH NEXT_STATE" + codes + "S0 := A -> S0  S1 := A -> S0", {1300}},
            {zolt, three_codes + "S0 := VCC -> S1  S1 := VCC -> S0  S2 := A -> S2 +-> S0", {1320}},
            {zolt, "OUTPUT_HOLD Y MOORE_MACHINE" + two_states + "S0.OUTF = Y", {1330}},
            {zolt, "S0 = Q0  S1 = /Q0 * Q1  S0 := VCC -> S1  S1 := VCC -> S0", {1610, 1295}},
            {zolt, "START_UP := POWER_UP -> S1" + two_states, {1274}},
            {zolt, "START_UP := POWER_UP -> S0 + B -> S0" + two_states, {1273}},
            {zolt, "START_UP.OUTF := POWER_UP -> X" + two_states + "S0.OUTF = /X", {1277, 1278}},
            {zolt, "START_UP.OUTF := POWER_UP -> X" + two_states + "S0.OUTF = Y * X", {1278}},
            {chip("KVR28G"), "MASTER_RESET" + two_states, {1510, 1430}},
            {chip("KVR28G"), "START_UP := POWER_UP -> S0" + three_codes + three_states, {1275}},
            {chip("KVR28G"), "S0 = Q0  POWER_UP := VCC -> S0  S0 := VCC -> S0", {1355}},
            {chip("KVR28G"), "S0 = /Q0 * Q1  POWER_UP := VCC -> S0  S0 := VCC -> S0", {1356, 1295}},
        },
        2);
}

TEST(machines, a_start_that_is_not_known_is_told_once_in_a_run) {
    expansion_run run(chip("KVR28G") + "STATE" + two_states);
    auto design = run.design();
    // The whole top level, machine included, is copied and put in front as a macro, so the
    // expander meets two machines without a known start in one run.
    auto macro = design.top();
    macro.is_macro = true;
    macro.name = "M";
    design.blocks.insert(design.blocks.begin(), std::move(macro));
    run.write(design);
    EXPECT_THAT(run.expand().messages(), ElementsAre(1430));
    // Equal equations show that both machines were expanded, so the single message does not come
    // from one being passed over.
    EXPECT_EQ(run.equations_of(run.design().blocks.front()), run.equations());
}

// Where an entry lists several numbers, their order counts too. An error does not end the checking
// at once: the second START_UP gives 1020, and the warning 1273 still follows.
TEST(machines, faulty_ones_give_errors_and_change_no_file) {
    const auto zolt = chip("ZOLT610");
    // S0 has a code but no transition here, so that a case can add a faulty one as its only
    // definition.
    const std::string codes = " S0 = /Q0  S1 = Q0  S1 := VCC -> S0 ";
    // Branches may not be able to hold together with different results: A -> S1 + B -> S0 is
    // refused because A and B can both be high, and A -> X + B -> /X likewise. S9 has no
    // transition in the texts that use it. The device changes where it decides whether a statement
    // is allowed, as with START_UP.
    expect_messages(
        {
            {zolt, two_states + "S1 := A -> S1", {1020}},
            {zolt, "START_UP := POWER_UP -> S0 + B -> S0  START_UP := POWER_UP -> S0" + two_states, {1020, 1273}},
            {zolt, two_states + "S0.OUTF = X  START_UP.OUTF = X  START_UP.OUTF = /X", {1120, 1278}},
            {zolt, "MOORE_MACHINE MEALY_MACHINE" + two_states, {1200}},
            {zolt, "MOORE_MACHINE" + two_states + "S0.OUTF = A -> X", {1210}},
            {zolt, "MASTER_RESET OUTPUT_ENABLE" + two_states, {1215, 1216, 1217}},
            {zolt, codes + "S0 := A -> S1 + B -> S0 +-> S0", {1250}},
            {zolt, two_states + "S0.OUTF = A -> X + B -> /X", {1260}},
            {zolt, "START_UP := POWER_UP -> S0 + B -> S1" + two_states, {1270}},
            {chip("ZEB20R"), "START_UP := POWER_UP -> S0 + B -> S0" + two_states, {1274, 1271}},
            {zolt, "START_UP := POWER_UP -> S0 + A -> S0 + B -> S0" + two_states, {1272}},
            {chip("KVR30S"), "START_UP := A -> S0 + B -> S1" + two_states, {1272}},
            {zolt, "START_UP := POWER_UP -> S9" + two_states, {1276}},
            {chip("ZOLT835"), "START_UP := POWER_UP -> S0" + two_states, {1500}},
            {zolt, "S0 = Q0  S1 = Q0  S0 := VCC -> S1  S1 := VCC -> S0", {1290}},
            {zolt, "S0 = Q0  POWER_UP := VCC -> S0  S0 := VCC -> S0", {1354}},
            {"CHIP T ZEB20R PIN 12..18 P[1..7]", three_states, {1350, 1360}},
            {zolt, "S0 = /X  S1 = X  S0 := VCC -> S1  S1 := VCC -> S0", {1400}},
            {zolt + "PIN 10 INPUT_ONLY REG", two_states + "S0.OUTF = INPUT_ONLY", {1400}},
            {zolt, two_states + "S0.OUTF = X  S1.OUTF = R", {2040}},
            {zolt, two_states + "S0.OUTF = X * R", {2050}},
            {zolt, "NCLKF = CLK" + two_states, {2715}},
            {zolt, "DEFAULT_BRANCH S9 MOORE_MACHINE" + two_states, {2724}},
            {zolt, "DEFAULT_BRANCH S0 Y MOORE_MACHINE" + two_states, {2725}},
            {zolt, "OUTPUT_HOLD /R MOORE_MACHINE" + two_states, {2770}},
            {zolt + "NODE ? N REG", "OUTPUT_HOLD N MOORE_MACHINE" + two_states, {2780}},
            {zolt, "OUTPUT_HOLD X MOORE_MACHINE" + two_states, {2790}},
            {zolt, two_states + "S9 = Q0", {2791}},
            {zolt, two_states + "S9.OUTF = X", {2792}},
            {zolt, codes + "S0 := A -> S9", {2793}},
            {zolt + "GROUP BOTH X Y", "DEFAULT_OUTPUT BOTH MOORE_MACHINE" + two_states, {2795}},
            {zolt, two_states + "S0.OUTF = VCC", {2890}},
            {zolt, two_states + "S0 = Q0", {4000}},
            {zolt, two_states + "S0.OUTF = X * /X", {4030}},
            {zolt, two_states + "SIMULATION CHECK /S0", {2870}},
            {zolt, codes + "S0 := GO -> S1 +-> S0 CONDITIONS GO = A SIMULATION SETF GO", {1810}},
            {chip("KVR28G") + "PIN ? FREE", two_states, {4021}},
            {"CHIP T HDX40 PIN 1 A PIN 2 Q0", two_states, {3060}},
            {"CHIP T ZEB20N PIN 1 A PIN 12 Q0", two_states, {10000}},
        },
        1);
}

TEST(machines, a_condition_too_large_to_hold_is_refused) {
    // Joins I[1] to I[inputs] with one operator into the condition GO and gives the messages. The
    // branch on GO leaves S0, so its product carries /Q0 as well.
    const auto machine_testing = [](const std::string& joint, int inputs) {
        std::string expression = "I[1]";
        for (int i = 2; i <= inputs; ++i)
            expression += joint + "I[" + std::to_string(i) + "]";
        expansion_run run(chip("ZOLT865") + "PIN ? I[1..32] STATE S0 = /Q0  S1 = Q0  S0 := GO -> S1 +-> S0 " +
                          "S1 := VCC -> S0 CONDITIONS GO = " + expression);
        return run.expand().messages();
    };
    // 31 inputs and /Q0 make 32 literals in one product, which passes; one more input makes 33 and
    // is refused.
    EXPECT_THAT(machine_testing(" * ", 31), ElementsAre());
    EXPECT_THAT(machine_testing(" * ", 32), ElementsAre(3500));
    // An exclusive or of n inputs needs 2^(n-1) products, none of which can be merged, so 30
    // inputs would take 536870912.
    EXPECT_THAT(machine_testing(" :+: ", 30), ElementsAre(4540));
}

TEST(machines, a_vector_of_conditions_means_its_expression_in_each_element) {
    const auto expanded = [](const std::string& conditions, bool as_old_trees_write_it) {
        // S0 tests the first element and S1 the last, so a vector that reached only one of them
        // would change the equations.
        expansion_run run(chip("ZOLT610") +
                          "STATE S0 = /Q0  S1 = Q0  S0 := C[1] -> S1 +-> S0  "
                          "S1 := C[3] -> S0 +-> S1 CONDITIONS " +
                          conditions);
        if (as_old_trees_write_it) { // one "=" for each element, over the text C[1] and so on
            auto design = run.design();
            auto& items = design.top().find_section(token::state)->items;
            // This has to be a copy: pop_back destroys the node that a reference would point to,
            // and the loop below still takes its expression for each element.
            const auto vector = items.back();
            items.pop_back();
            for (const auto* element : {"C[1]", "C[2]", "C[3]"})
                items.push_back(make_node(token::equals, leaf(token::condition_name, element), vector.children[1]));
            run.write(design);
        }
        // Status 0 rules out warnings too, so all three forms must be accepted without remark
        // before their equations are compared.
        EXPECT_EQ(run.expand().result.status, 0) << run.result.out;
        return run.equations();
    };
    // Staying in S1 needs /(A * B), which splits into /B + /A and so gives two products with Q0.
    // The result also serves as the measure for both vector forms.
    const auto one_by_one = expanded("C[1] = A * B  C[2] = A * B  C[3] = A * B", false);
    // S0 goes to S1 where A * B, and S1 stays where not.
    EXPECT_THAT(one_by_one,
                ElementsAre("Q0 := A * B * /Q0 + /B * Q0 + /A * Q0", "/Q0 := /B * /Q0 + /A * /Q0 + A * B * Q0"));
    EXPECT_EQ(expanded("C[1..3] = A * B", false), one_by_one);
    EXPECT_EQ(expanded("C[1..3] = A * B", true), one_by_one);
}

TEST(machines, trees_that_the_compiler_would_not_write_are_refused) {
    const auto name = [](const char* text) { return leaf(token::condition_name, text); };
    const auto a = tree::identifier("A");
    // GO would stand for itself, and STOP is defined nowhere.
    const std::pair<tree::node, std::vector<int>> definitions[] = {
        // The reader refuses a condition that is not defined, a comparison or a suffix where a condition's
        // expression stands, and an operand too many
        {name("GO"), {2000}},
        {name("STOP"), {2000}},
        {make_node(token::less, a, a), {2000}},
        {make_node(token::trst, a), {2000}},
        {make_node(token::and_op, a, a, a), {2000}},
    };
    for (const auto& [definition, messages] : definitions) {
        expansion_run run(chip("ZOLT610") +
                          "STATE S0 = /Q0  S1 = Q0  S0 := GO -> S1 +-> S0  S1 := VCC -> S0 CONDITIONS GO = A");
        auto design = run.design();
        // CONDITIONS closes the source, so the last item is GO = A, and its second child is the A
        // that gets replaced.
        design.top().find_section(token::state)->items.back().children[1] = definition;
        // The compiler has already accepted the valid text, so the refusal comes from the expander
        // reading the changed tree.
        run.write(design);
        EXPECT_EQ(run.expand().messages(), messages);
    }
}

// State names turn into bits in conditions as well, and the sums are reduced: S0 + S1 is /Q0 * /Q1
// + Q0 * /Q1, which leaves /Q1, and /GO is /(A * /B), which becomes B + /A. A = 1 and A :+: B keep
// their form.
TEST(simulation, states_become_their_bits_at_every_depth) {
    expansion_run run(chip("ZOLT610") + "STATE" + three_codes +
                      "S0 := GO -> S1 +-> S0  S1 := VCC -> S2  S2 := VCC -> S0 CONDITIONS GO = A * /B SIMULATION "
                      "PRELOAD S2 R  TRACE_ON A S1 "
                      "FOR I := 1 TO 2 DO BEGIN TRACE_ON S0 END "
                      "IF S0 + S1 THEN BEGIN CHECK S1 END ELSE BEGIN CHECKQ S2 END "
                      "WHILE /GO DO BEGIN IF A = 1 THEN BEGIN SETF /A END END "
                      "IF A :+: B THEN BEGIN CLOCKF CLK END");
    EXPECT_THAT(run.expand().simulation(),
                ElementsAre("PRELOAD /Q0 Q1 R", "TRACE_ON A Q0 /Q1", "FOR (TRACE_ON /Q0 /Q1)",
                            "IF /Q1 (CHECK Q0 /Q1) (CHECKQ /Q0 Q1)", "WHILE B + /A (IF A = 1 (SETF /A))",
                            "IF A :+: B (CLOCKF CLK)"));
}

// The tree after expansion must equal the one before it but for the changes made to expected
// below. Comparing whole trees also covers the macro, the group, the signature and the collector.
TEST(blocks, everything_but_the_machine_comes_through) {
    expansion_run run("TITLE a title\nMACRO PLAIN LOGIC I O EQUATIONS MINIMIZE_OFF O = I\n" + chip("ZOLT610") +
                      "PIN ? /P REG 3STATE  GROUP BOTH A B\nSIGNATURE 1234\nCOLLECTOR 56\n"
                      "EQUATIONS X = A + B MINIMIZE_ON P := A STATE" +
                      three_states + "SIMULATION SETF A /B");
    // Read before expand runs, because design gives whatever tree is on disk at that moment.
    auto expected = run.design();
    const auto expanded = run.expand().design();
    const auto equations = run.equations();
    EXPECT_EQ(equations.front(), "MINIMIZE_ON");
    // The machine fills the first five entries: the mark, and two equations for each of _ST0 and
    // _ST1. MINIMIZE_OFF then puts X = A + B back under the setting it had ahead of the source's
    // own MINIMIZE_ON.
    EXPECT_THAT(lines(equations.begin() + 5, equations.end()),
                ElementsAre("MINIMIZE_OFF", "X = A + B", "MINIMIZE_ON", "P := A"));

    // The allowed changes are the stage marked as done, two nodes for the added bits, the STATE
    // section gone and the equations, which are taken over from the result.
    expected.header.flags.mark_done(tree::stage::expand);
    expected.top().floating_nodes = {{.name = "_ST0"}, {.name = "_ST1"}};
    std::erase_if(expected.top().sections, [](const auto& part) { return part.kind == token::state; });
    *expected.top().find_section(token::equations) = *expanded.top().find_section(token::equations);
    EXPECT_TRUE(expanded == expected);
}

TEST(blocks, one_machine_leaves_nothing_to_the_next) {
    // The macro's machine has a clock, a default branch and no codes, unlike the chip's machine. A
    // clock carried over from one to the other would show up as Q0.CLKF in the last list.
    const std::string frame =
        "MACRO M ZEBM16 PIN 1 CLK PIN 2 A PIN 9 R REG STATE CLKF = CLK DEFAULT_BRANCH HOLD_STATE ";
    expansion_run run(frame + "UP := A -> DOWN  DOWN := A -> UP  UP.OUTF = R\n" + chip("ZOLT610") + "STATE" +
                      two_states + "S0.OUTF = X");
    // UP and DOWN need one bit, so the macro adds _ST0 and the chip, which has Q0, adds nothing.
    EXPECT_THAT(run.expand().messages(), ElementsAre(1350));
    EXPECT_THAT(expansion_run::equations_of(run.design().blocks.front()), Contains("_ST0.CLKF = CLK"));
    // S1 says nothing of X, so X = /Q0 comes from S0 alone, and /X has no product at all, which is
    // written as GND.
    EXPECT_THAT(run.equations(), ElementsAre("Q0 := A * /Q0", "/Q0 := /A * /Q0 + Q0", "X = /Q0", "/X = GND"));
}

// X against /X, an equation for the state bit Q0, and Q0 named as an output each give a signal a
// second source. In the first case X and Y have one source each, and the flag stays clear.
TEST(blocks, a_signal_with_two_sources_goes_back_to_the_post_processor) {
    const std::pair<std::string, bool> cases[] = {{"S0.OUTF = X EQUATIONS Y = A", false},
                                                  {"S0.OUTF = X EQUATIONS /X = Q0", true},
                                                  {"EQUATIONS Q0.RSTF = B", true},
                                                  {"S0.OUTF = Q0", true}};
    for (const auto& [rest, pending] : cases) {
        expansion_run run(chip("ZOLT610") + "STATE" + two_states + rest);
        EXPECT_EQ(run.expand().design().header.flags.pending(tree::stage::bpp), pending) << rest;
    }
}

TEST(reports, the_log_and_the_state_table_give_the_codes) {
    // S0 = LOW fixes one bit and leaves the second to be added as _ST0. The column is headed /LOW
    // as declared, but its values are those of LOW itself, so S0 shows 1.
    expansion_run run("CHIP T ZOLT610 PIN 2 /LOW REG STATE S0 = LOW" + three_states);
    EXPECT_TRUE(run.expand().result.says("\nSTATE REGISTERS USED\n---------------------\nPIN NUMBER:     PIN NAME:\n"
                                         "       2        /LOW                                    \n"
                                         "  ? NODE         _ST0                                   \n"
                                         "STATE BIT ASSIGNMENT USED\n-------------------------\n"
                                         "STATE NAME:     STATE REGISTERS VALUES:\n"
                                         "                 _ST0   /LOW    \n"
                                         " S0              0       1      \n"
                                         " S1              0       0      \n"
                                         " S2              1       0      \n\n"))
        << run.result.out;
    // The table file gives the same codes with a slash for a low bit. It starts with LOW, the
    // lowest bit, where the log starts with _ST0.
    EXPECT_EQ(run.folder.read("DESIGN.tbl"), "NODE ?  _ST0 \n"
                                             "STRING  S0 ' LOW / _ST0 ' \n"
                                             "STRING  S1 ' /LOW / _ST0 ' \n"
                                             "STRING  S2 ' /LOW  _ST0 ' \n");
}

} // namespace
} // namespace zolt::expander
