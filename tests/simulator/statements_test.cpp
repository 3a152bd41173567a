/*
 * Compiles small designs, simulates them and judges the simulation statements by message codes and
 * by the waveform rows of the pins. Tables go to expect_scenarios, where an entry has a name, a
 * source and, as needed, codes, arguments, rows and files; other tests drive a project themselves.
 * There simulate reads what the last compile or write left behind, so the order of calls matters.
 * In a row SETF takes one letter, CLOCKF three, and a failed check adds a '?'.
 */
#include "tests/simulator/project.hpp"

#include <cstring>
#include <tuple>

namespace zolt::test {
namespace {

/// A registered and a combinatorial pin that can both be inputs.
const std::string bus =
    R"(CHIP C ZOLT610  PIN 35 CLK  PIN 10 EN  PIN 11 D  PIN 32 IDLE  PIN 2 Q  PIN 3 IO  PIN 4 Y  PIN 5 /LOW
    NODE 40 N  EQUATIONS  Q := /Q  Q.TRST = EN  IO = D  IO.TRST = EN  Y = IO  N := D  LOW := D
    SIMULATION )";

// With EN low, IO is an input and SETF IO raises Y; with EN high the chip drives the low D and Y
// falls. Feedback comes from the register: Q starts low, so one clock of Q := /Q loads high, where
// the driven pin would have loaded low. SETF D CLK leaves N low, as the edge loads the D from
// before the statement.
TEST(statements, set_only_what_a_tester_can_drive) {
    expect_scenarios({
        {"a disabled output is an input",
         bus + "CHECK ^IO %Y  SETF IO  CHECK Y  SETF EN  CHECK /Y  SETF /EN IO  CHECK Y"},
        {"its register still feeds back its own value", bus + "SETF Q  CLOCKF  SETF EN  CHECK Q", "2100"},
        {"an enabled output", bus + "SETF EN IO  CHECK /IO", "2310"},
        {"outputs, nodes and unread inputs", bus + "SETF Y N IDLE D  CLOCKF  CHECK N", "3165 3340 2100"},
        {"an unknown level", bus + "SETF D  SETF %D  CLOCKF  CHECK N", "3150"},
        {"a name twice", bus + "SETF D /D  CLOCKF  CHECK /N", "3360"},
        {"no names", bus + "SETF  CHECK  TRACE_ON  TRACE_OFF", "2040 2040 2040 2020"},
        {"a clock that is high", bus + "SETF CLK  CLOCKF CLK", "3230", {}, {{"CLK", "HHHL"}}},
        {"PRLDF", bus + "PRLDF Q", "3220"},
        {"a clock with its data takes the old data", bus + "SETF D CLK  CHECK /N"},
        {"inputs that start high", bus + "CHECK IO Y", "", {"-x1", "-xx"}},
        {"inputs that start unknown", bus + "SETF D  SETF /D  CHECK %IO", "2150 2150", {"-xx"}},
    });
}

// The row ZZZ?ZZZL is a CLOCKF, the failed check, another CLOCKF and SETF EN; two clocks toggle Q
// up and back, hence the L. CHECKQ and TESTF read the register behind the disabled pin, so after
// one clock Q passes and /Q fails in both.
TEST(statements, check_pins_and_registers) {
    expect_scenarios({
        {"a failed check adds a step and disturbs nothing",
         bus + "CLOCKF  CHECK Q  CLOCKF  SETF EN  CHECK /Q",
         "1300",
         {},
         {{"Q", "ZZZ?ZZZL"}}},
        {"the register behind a disabled pin", bus + "CLOCKF  CHECKQ Q  TESTF Q  CHECKQ /Q  TESTF /Q", "1300 1300"},
        {"an input, and what is no register", bus + "CHECK D /Y  CHECKQ Y", "1300 3180 3460"},
        {"a disabled output while SETF drives it", bus + "SETF IO Q  CHECK IO /Q Y  CHECKQ Q  SETF EN  CHECK /IO /Q",
         "2100 3180 3180 3180"},
    });
}

// PRELOAD speaks of the signal, not of the pin level: with a pin declared /LOW, PRELOAD LOW takes
// the pin low, and the next clock loads the low D and returns it to H. Where a pin and a node
// share a register, a preload through one name shows through the other.
TEST(statements, preload_the_register_whatever_the_polarity) {
    const std::string pair = R"(CHIP C ZOLT610  PIN ? D  PIN ? SPARE  PIN ? P  NODE ? N
        EQUATIONS  P := D  N := D  SIMULATION )";
    const std::map<std::string, std::string> placed{{"d.plc", "PIN 10 D\nPIN 2 P\nNODE 2 N\nUNUSED\nspare\n"}};
    expect_scenarios({
        {"plain, buried and active low",
         bus + "SETF EN  PRELOAD Q N LOW  CHECK Q N LOW  CLOCKF  CHECK /Q /N /LOW",
         "",
         {},
         {{"/LOW", "HHLHH"}}},
        {"no register", bus + "PRELOAD Y N  CHECK N", "3190"},
        {"an unknown enable, which leaves the register as it was",
         bus + "CLOCKF  PRELOAD /Q  CHECKQ Q",
         "2150 2150 3270",
         {"-xx"}},
        {"a pin and its macrocell",
         pair + "PRELOAD P  CHECK N  PRELOAD /P /N  PRELOAD P /N  CHECK /P",
         "2220 3470",
         {"-plc"},
         {},
         placed},
        {"a pair that still floats",
         R"(CHIP C ZOLT610  PIN ? P  NODE ? N PAIR P  EQUATIONS  P := N  N := N
            SIMULATION  PRELOAD P  CHECK N  CLOCKF  CHECK P  PRELOAD /N  CHECK /P)"},
        {"a pin that is routed from another macrocell than its first",
         R"(CHIP C ZOLT835  PIN 3 P  PIN 4 OWN  NODE 2 OTHER  NODE 4 N PAIR P
            EQUATIONS  P := N  N := N  OWN := OWN  OTHER := OTHER
            SIMULATION  PRELOAD P  CHECK N /OTHER /OWN  PRELOAD OTHER /N OWN  CHECK /P /N OTHER OWN)"},
    });
}

// The counter needs three clocks from 00 to 11, and Q1 rises in the middle letter of the second,
// hence four L and five H. For RST, I = 1 gives H, 2 gives L and H, 3 gives L, 4 gives L and H; 5
// TO 3 makes no pass, and the last loop adds an L at 65534. Its end is the largest 16-bit value,
// where a counter that wraps would not stop.
TEST(statements, branch_and_loop) {
    const std::string vector =
        R"(CHIP C ZOLT510  PIN 10..11 A[0..1]  PIN 2 Y  EQUATIONS  Y = A[0] * A[1]  SIMULATION )";
    expect_scenarios({
        {"until a condition holds",
         counter_design + "WHILE (/Q1 + /Q0) DO BEGIN CLOCKF END",
         "",
         {},
         {{"Q1", "LLLLHHHHH"}}},
        {"each relation",
         counter_design + R"(FOR I := 1 TO 4 DO BEGIN FOR J := 2 TO 2 DO BEGIN
            IF (I < J) THEN BEGIN SETF RST END ELSE BEGIN SETF /RST END
            IF (I >= 4) THEN BEGIN SETF RST END  IF (I = 2) THEN BEGIN SETF RST END END END
            FOR I := 5 TO 3 DO BEGIN SETF RST END
            FOR I := 65534 TO 65535 DO BEGIN IF (I <> 65535) THEN BEGIN SETF /RST END END)",
         "",
         {},
         {{"RST", "HLHLLHL"}}},
        {"elements, complements and radix literals",
         vector + R"(SETF A[1]  IF (A[1] = 1) THEN BEGIN SETF A[0] END  CHECK Y
            IF (Y = #b1) THEN BEGIN SETF /A[0] END  CHECK /Y  IF (/Y = 1) THEN BEGIN SETF A[0] END  CHECK Y)"},
    });
}

// One signal compared with 0 or 1 is its pin; a list or vector, which zoltbpp spells out as logic, is the signals as
// declared. N is asserted with its pin low, B negated, and of /E[1..0] = 1 the pins are high and low.
TEST(statements, compare_one_pin_but_a_list_of_signals) {
    // The letter is the level T gets: H from THEN, L from ELSE. In a list the first name is the
    // highest bit: N asserted and B negated read as binary 10, so N, B = 2 holds.
    const std::pair<const char*, char> cases[] = {
        {"N = 1", 'L'},    {"N = 0", 'H'},    {"/N = 1", 'H'},      {"N", 'H'},
        {"N, B = 2", 'H'}, {"N, B = 0", 'L'}, {"E[1..0] = 1", 'H'}, {"E[1..0] = 2", 'L'},
        {"E[0] = 1", 'L'}, {"A = 1", 'H'},    {"/N, B = 0", 'H'},
    };
    std::string source = R"(CHIP C ZOLT510  PIN 10 A  PIN 11 /N  PIN 32 B  PIN 3..4 /E[1..0]  PIN 33 T  PIN 2 Y
        EQUATIONS  Y = A * N * B * E[1] * E[0] * T  SIMULATION  SETF A N /B E[1..0] = 1)";
    // The first letter is T during the opening SETF. Each IF then adds exactly one, since both
    // branches set T.
    std::string expected = "L";
    for (const auto& [condition, branch] : cases) {
        source += std::string("\n IF ") + condition + " THEN BEGIN SETF T END ELSE BEGIN SETF /T END";
        expected += branch;
    }
    project here;
    here.compile_and_minimise(source);
    const auto result = here.simulate();
    EXPECT_EQ(here.messages(), "") << result.output();
    EXPECT_EQ(here.rows()["T"], expected);
}

// A stimulus tree of another design can name what this design does not have. A tree edited by hand cannot: the
// reader refuses a name that its own block does not declare.
TEST(statements, trace_only_signals_that_exist) {
    project here;
    const std::string chip = "CHIP C ZOLT510  PIN 2..9 D[7..0]  PIN 10 Y  PIN 11 OTHER\n";
    const std::string equations = "EQUATIONS  Y = D[0] * OTHER\n";
    for (const auto* named : {"D[40]", "NOSUCH"}) {
        // The stimulus gets its own file, from a design that declares the extra node; the plain
        // design then goes to the default tree. D[40] lies outside an existing vector, NOSUCH is
        // no name at all.
        here.compile(chip + "NODE ? " + named + '\n' + equations + "SIMULATION  TRACE_ON D[7..0] " + named +
                         "  SETF D[0]",
                     "stim.TRE");
        here.compile(chip + equations + "SIMULATION  TRACE_ON D[7..0] OTHER  SETF D[0]");
        const auto result = here.simulate({"-s", "stim.TRE"});
        EXPECT_NE(here.messages().find("3520"), std::string::npos) << named << '\n' << result.output();
        EXPECT_TRUE(result.says(std::string("S3520  ") + named + " is not")) << result.output();
    }
    const auto tree = here.read("VORTEN2.TRE");
    for (const auto& [from, to] : {std::pair{"7 4 7", "7 4 40"}, std::pair{"5 1 OTHER", "5 1 NOSUCH"}}) {
        // Each edit starts from a copy of the intact tree. If the text to replace is not there,
        // rfind gives npos and replace throws, so the test cannot run on with an unchanged tree.
        here.write("VORTEN2.TRE", std::string(tree).replace(tree.rfind(from), std::strlen(from), to));
        here.simulate();
        EXPECT_EQ(here.messages(), "5029") << to;
    }
}

// A GROUP is no signal, and a condition cannot read it; the message names it.
TEST(statements, name_what_a_condition_cannot_evaluate) {
    project here;
    here.compile(R"(CHIP C ZOLT510  PIN 10 A  PIN 11 B  PIN 2 Y  GROUP G A B  EQUATIONS  Y = A * B
        SIMULATION  SETF A B  IF G THEN BEGIN CHECK Y END)");
    const auto result = here.simulate();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(here.messages(), "3130");
    EXPECT_TRUE(result.says("S3130  An expression holds an item that cannot be evaluated: G is no pin or node of the "
                            "design.\n"))
        << result.output();
}

// After ten blanks, names of 14 characters are each followed by two blanks. With the one slash,
// three names reach column 59; a fourth would reach 75.
TEST(statements, are_echoed_in_lines_of_64_columns) {
    project here;
    here.compile(
        R"(CHIP C ZOLT510  PIN 2 A_LONG_NAME_01  PIN 3 A_LONG_NAME_02  PIN 4 A_LONG_NAME_03  PIN 5 A_LONG_NAME_04
        PIN 6 Y  EQUATIONS  Y = A_LONG_NAME_01 * A_LONG_NAME_02 * A_LONG_NAME_03 * A_LONG_NAME_04
        SIMULATION  SETF A_LONG_NAME_01 /A_LONG_NAME_02 A_LONG_NAME_03 A_LONG_NAME_04)");
    EXPECT_TRUE(here.simulate().says("Step 1, vector 0: SETF\n"
                                     "          A_LONG_NAME_01  /A_LONG_NAME_02  A_LONG_NAME_03  \n"
                                     "          A_LONG_NAME_04  \n"));
}

} // namespace
} // namespace zolt::test
