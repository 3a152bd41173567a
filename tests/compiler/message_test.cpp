// Small faulty sources, with the number, line and column of every message that they must get, and no other.
#include "tests/compiler/compile.hpp"

#include <gtest/gtest.h>

namespace zolt::test {
namespace {

struct faulty {
    std::string source;
    std::string messages;
};

void check(const std::string& before, const std::vector<faulty>& cases, const std::string& after = "") {
    for (const auto& [source, messages] : cases) {
        const auto result = compile_body(before + source + after);
        EXPECT_EQ(result.messages, messages) << source << '\n' << result.log;
        // An E anywhere means that no design may come back. Without an E, a text that begins with
        // W must still give a design, and one that begins with a bare number, such as 79, leaves
        // this open.
        if (messages.find('E') != std::string::npos) {
            EXPECT_FALSE(result.design) << source;
        } else if (messages.starts_with('W')) {
            EXPECT_TRUE(result.design) << source;
        }
    }
}

const std::string signals = "CHIP T ZOLT610 PIN 2 A PIN 3 B PIN 4 C COMB PIN 5 R REG PIN 6 L LAT PIN 7..10 Q[0..3] "
                            "GROUP G A B ";

TEST(messages, header) {
    const std::string rest = "\nCHIP T ZOLT610 PIN 2 A EQU A = VCC";
    EXPECT_EQ(compile(rest).messages, "45");
    // PATTERN and COMPANY are left out, which gives two messages; AUTHOR and DATE stand without a
    // text and give none.
    EXPECT_EQ(compile("TITLE a\nREVISION b\nAUTHOR\nDATE" + rest).messages, "43 40");
    EXPECT_EQ(compile(full_header + "TITLES too\n DATE" + rest).messages, "E68@7:1 E73@8:2");
    EXPECT_EQ(compile("").messages, "45 135 E58@1:1 51");
}

TEST(messages, heads) {
    // ZEB20A has 20 pins with GND on 10 and VCC on 20: nine names, GND, nine names and VCC fill it
    // exactly, an X after them is one too many, and ten names in a row run onto pin 10. Names that
    // find no pin or node left are reported at the word after the declaration: in the first NOPWR8
    // case A stands in column 21, but the message is at SIM in column 29.
    check("", {
                  {"CHIP", "135 E75@1:1 E74@1:1"},
                  {"CHIP T PIN 2 A EQU A = VCC", "E75@1:1"},
                  {"CHIP T ZOLT999 A PIN 2 B EQU A = B", "E77@1:8"},
                  {"CHIP T /ZOLT610 SIM SETF", "E77@1:8"},
                  {"CHIP T ZEBCE20AH-25 SIM SETF", ""},
                  {"CHIP T ZEB20A A B SIM SETF", "W139@1:8"},
                  {"CHIP T ULTRAPART A B SIM SETF", ""},
                  {"CHIP T ZEB20A A[1..9] GND B[1..9] VCC SIM SETF", ""},
                  {"CHIP T ZEB20A A[1..9] GND B[1..9] VCC X SIM SETF", "E160@1:8"},
                  {"CHIP T ZEB20A A[1..10] B[1..10] SIM SETF", "E106@1:15 E105@1:24"},
                  {"CHIP T ZEB20A A[1..9] VCC B[1..9] GND SIM SETF", "E166@1:23 E167@1:35"},
                  {"CHIP T ULTRAPART A /A Q[I] SIM SETF", "E78@1:20 E158@1:23"},
                  {"MACRO M NOSUCH SIM SETF CHIP T ZOLT610 SIM SETF", "E124@1:9"},
                  {"MACRO M LOGIC A CHIP T ZOLT610 SIM SETF A", "135 E81@1:41"},
                  {"MACRO M LOGIC STATE S := X -> S CONDITIONS CHIP T ZOLT610 SIM SETF", "79"},
                  {"CHIP T KVR28G PIN 2 A EQU A = VCC", "107 108 109 110 111"},
                  {"CHIP T KVR30S PIN 2 A STATE START_UP := A -> S CONDITIONS", ""},
                  {"CHIP T NOPWR8 PIN ? A[1..7] SIM SETF", "E138@1:29"},
                  {"CHIP T NOPWR8 PIN 1..8 NC PIN ? A SIM SETF A", "E138@1:35"},
                  {"CHIP T ZEB20A PIN ? A[1..18] PIN 1 NC PIN 1 B SIM SETF", "W141@1:43 E138@1:47"},
                  {"CHIP T NOPWR8 NODE ? A[1..3] SIM SETF", "E161@1:30"},
              });
}

TEST(messages, declarations) {
    check("CHIP T ZOLT610 PIN 2 A PIN 3,4 Q[0..1] NODE 1 N\n",
          {
              {"PIN 45 B PIN 0 C", "E127@2:5 E127@2:14"},
              {"PIN 65539 B PIN 99999999999999999999999 C", "E127@2:5 E127@2:17"},
              {"NODE 66 B", "E128@2:6"},
              {"PIN 22 B PIN 11,12 C[1,2]", "E105@2:8 E106@2:20"},
              {"PIN 5 VCC NODE 2 GND PIN 22 VCC", "E166@2:5 E167@2:16"},
              {"PIN ? A", "E78@2:7"},
              {"PIN 2 B", "W141@2:5"},
              {"PIN 5 NC REG", "W143@2:5"},
              {"PIN 5,6 B PIN 7..9 C[1,2]", "E146@2:5 E146@2:20"},
              {"PIN 5,6 B[1..3]", "94"},
              {"PIN 5 Q[1] PIN 6,7 B[2,2]", "E152@2:7 E152@2:20"},
              {"PIN ? B[0..399] PIN ? C[4294967296] PIN 5 D[I]", "E158@2:9 E158@2:25 E158@2:43"},
              {"PIN 5 B REG COMB", "E120@2:9"},
              {"PIN 5 B PAIR X", "164"},
              {"PIN 5 B PAIR A", "169"},
              {"NODE ? B OPAIR N", "170"},
              {"NODE 2 B PAIR Q[0,1] NODE ? C[1,2] PAIR A", "E165@2:8 E165@2:29"},
              {"PIN #b12 B PIN #h123456789 C PIN #o40000000000 D", "E90@2:7 E182@2:18 E182@2:36"},
              {"PIN 5 B@C", "E56@2:7"},
              {"GROUP A N GROUP G X Q[2] Z[1]", "E173@2:7 E60@2:19 E153@2:21 E154@2:26"},
              // After the first error a group is checked, but no longer recorded, so no member is found twice.
              {"GROUP G A A GROUP G Q[0..1] Q[1]", "E149@2:11 E157@2:19"},
              {"GROUP G X GROUP H A A Q[1] Q[0..1]", "E60@2:9"},
              {"GROUP G A PIN 5 G GROUP H A MACREF GRAYCTR_8 H X[1..20]", "E78@2:17 E129@2:46"},
              {"GROUP G A Q[0..1] PIN 2 B PIN 3 C PIN 4 Q[1]", "E60@2:9 E153@2:11 W141@2:23 W141@2:31 W141@2:39"},
              {"SIGNATURE 1\nSIGNATURE 2\nCOLLECTOR 1\nCOLLECTOR 2", "W116@3:1 W163@5:1"},
              {"STRING A 'x' S", "E89@2:8 E91@2:14"},
              {"MACREF NOSUCH I A", "E125@2:8"},
              {"MACREF GRAYCTR_8 N X[1..18] A", "E126@2:8 E129@2:18 E78@2:29"},
              {"MACREF GRAYCTR_8 I X[1..19] A", "E126@2:8 E78@2:29"}, // A fills no pin
              {"MACREF GRAYCTR_8 I X[1..18] Q[0..1]", "E126@2:8 E78@2:29"},
              // Only part of it declared before: the vector still fills its pins, and the element known is the fault.
              {"MACREF GRAYCTR_8 I X[1..18] Q[1..2]", "E152@2:29"},
          },
          "\nSIMULATION SETF");
    // Arguments fill the macro's parameters in order, element by element: A goes to X, NC to NC
    // and Q[0..1] to Y[0..1]. The second case puts NC in the place of X and A in that of NC, which
    // gives an error and a warning.
    check("MACRO M LOGIC X NC Y[0..1] EQU X = VCC CHIP T ZOLT610 PIN 2 A PIN 3,4 Q[0..1]\n",
          {{"MACREF M I A NC Q[0..1]", ""},
           {"MACREF M I NC A VCC B", "E121@2:12 W137@2:15"},
           {"GROUP G A MACREF M I G NC Q[0..1]", "E78@2:22"}},
          " SIM SETF");
}

TEST(messages, equations) {
    // Overlap counts by element: Q[0..1] and Q[1..2] share Q[1], which is enough for warning 118.
    // Of A, /A and A again the third is reported, so there the polarity makes a separate target;
    // of R.T and /R.T it is already the second. In the list of an IF, /A does repeat A.
    check(signals + "EQUATIONS\n", {
                                       {"", "135"},
                                       {"A = X\nY = Q", "E60@2:5 E60@3:1 E60@3:5"},
                                       {"A = G G = B", "E156@2:5"},
                                       {"A = Q[4] + B[1] + X[I] + Q[65535]", "E153@2:5 E154@2:12 E154@2:19 E153@2:26"},
                                       {"FOR I := 0 TO 3 DO BEGIN Q[I] := A END", "E158@2:26"},
                                       {"A = [B]", "E176@2:5"},
                                       {"A = {Q[1..2]} + {Q[1]}", "E174@2:6"},
                                       {"A.SETUP = 1", "E125@2:1"},
                                       {"A = //B", "W115@2:7"},
                                       {"Q[1..1] = A", "W141@2:3"},
                                       {"C := A\nR *= A\nL := A\n/C *= B", "W131@2:1 W134@3:1 W132@4:1 W133@5:1"},
                                       {"R.CLKF := A\nR.T *= A\nR.TRST *= A", "W131@2:1 W134@3:1"},
                                       {"A = B /A = B A = C", "W118@2:14"},
                                       {"Q[0..1] = A Q[1..2] = B", "W118@2:13"},
                                       {"R.T = A /R.T = B R.SETF = A R.SETF = {R.SETF}", "W118@2:9 W119@2:29"},
                                       {"R.T = A IF B THEN BEGIN IF C THEN BEGIN END R.T = B END", ""},
                                       {"IF A, Q[0..1], /A, Q[1] = 1 THEN BEGIN END", "E149@2:17 E149@2:20"},
                                       {"CASE A BEGIN #b2: BEGIN END END", "E90@2:16"},
                                       {"A = B EQUATIONS", "E136@2:7"},
                                   });
}

TEST(messages, state_machines) {
    // Signals, states and conditions may not stand in for each other: A used as a state, B as the
    // name of a condition, and a state or condition inside a condition's equation each get an
    // error at that name.
    check(signals + "STATE\n",
          {
              {"S := A -> T U.OUTF = B", "37 38"},
              {"S := X -> S S.OUTF = B", "79"},
              {"S := X[2] -> S CONDITIONS X[1..3] = A", "36 36"},
              {"A.OUTF = B CONDITIONS B = A", "E62@2:1 E64@2:23"},
              {"S.OUTF = B S.OUTF = C CONDITIONS", "E85@2:12"},
              {"S := X -> S CONDITIONS X = A X = S * X", "E86@2:30 E92@2:34 E93@2:38"},
              {"/S := /X -> S + /A -> S CONDITIONS X = A", "E171@2:2 E171@2:8"},
              {"START_UP := A -> S + POWER_UP -> S CONDITIONS", "E172@2:13"},
              {"S[1..2] := A -> S[I] S = Q[0..1] CONDITIONS", "E174@2:1 E158@2:17 E174@2:26"},
              {"S := X -> S CONDITIONS X = {A} + Q[I]", "E159@2:28 E174@2:34"},
              {": A : M : M OUTPUT_HOLD X G", "E168@2:3 E162@2:11 E60@2:25"},
              {"DEFAULT_BRANCH S := A -> S CONDITIONS", "E84@2:18"},
              {"OUTPUT_HOLD := A -> S", "E84@2:13"},
              // The name after % is still the state of what follows.
              {"DEFAULT_OUTPUT A %ONE := X -> ONE ONE.OUTF = A", "79 E84@2:18"},
              {"DEFAULT_OUTPUT A %S .OUTF = A", "38 E84@2:18"},
              {"FOR I := 1 TO 2 DO BEGIN FOR I := 1 TO 2 DO BEGIN S = A END END CONDITIONS", "E83@2:30"},
          });
}

TEST(messages, simulation) {
    check(signals + "SIMULATION\n",
          {
              {"SETF X CHECK Q[4] Q[I]", "E81@2:6 E153@2:14 E158@2:19"},
              {"IF X = 1 THEN BEGIN END", "E81@2:4"},
              {"IF A = 2 THEN BEGIN END IF A, B = 3 THEN BEGIN END", "E148@2:8"},
              {"FOR I := 1 TO 2 DO BEGIN END WHILE I < 2 DO BEGIN END", "E80@2:36"},
              {"FOR I := 1 TO 2 DO BEGIN\nFOR I := 1 TO 2 DO BEGIN END IF I = 2 THEN BEGIN END END", "E83@3:5"},
              {"FOR I := 1 TO 2 DO BEGIN\nIF I, A = I THEN BEGIN END END", "E155@3:4 E155@3:11"},
              {"TRACE_ON VCC TESTF A = 1 CHECK ^A, B = 1", "E176@2:10 E176@2:20 E176@2:32"},
              {"FOR I := 4294967295 TO 4294967296 DO BEGIN END", "E182@2:24"},
              {"SETF A, A = 1", "E149@2:9"},
          });
}

TEST(messages, syntax_errors) {
    // The bare number after an error tells the repair: 50 for something replaced, 51 for something
    // inserted, 52 for something left out. Reading goes on afterwards, so the X that ends the last
    // case is still found. One missing parenthesis is inserted, but two end in message 59. LOOP
    // names itself in its own text and must be refused where it is used, not expanded without end.
    check(
        signals + "STRING LOOP 'A + LOOP' EQUATIONS\n",
        {
            {"A = B.C", "E57@2:6 52"},
            {"A =- B", "E57@2:3 50"},
            {"A = B 7", "E90@2:7 52"},
            {"A = B )", "E88@2:7 52"},
            {"IF A THEN BEGIN A = B SIMULATION SETF A", "E88@2:23 51 88"},
            {"A = (B", "E58@2:7 51"},
            {"A = ((B", "59"},
            {"A = ((B $", "E56@2:9 52 58"},
            {"A = B ! ! ! ! C = A", "E56@2:7 52"},
            {"A = B ! ! ! ! ! C = A", "E56@2:7 52 101"},
            {"A = LOOP B", "E87@2:5"},
            {"A = B & C\nB  A * C\nC = A $\nR = (A * B\nL = X", "E56@2:7 50 E55@3:4 51 E56@4:7 52 E55@6:1 51 E60@6:5"},
        });
}

TEST(messages, the_sixteenth_error_is_the_last) {
    std::string source = signals + "SIMULATION", expected;
    for (int line = 2; line <= 20; ++line) {
        source += "\nSETF X";
        expected += line <= 17 ? "E81@" + std::to_string(line) + ":6 " : "";
    }
    EXPECT_EQ(compile_body(source).messages, expected + "102");
}

TEST(messages, strings_that_multiply_are_cut_short) {
    std::string source = signals + "STRING S0 'A'";
    // Each string holds the one before it twice, so S60 stands for 2 to the power 60 copies of A.
    // The test can end only if the expansion is stopped on its way.
    for (int level = 1; level <= 60; ++level) {
        const auto inner = " S" + std::to_string(level - 1);
        source += " S" + std::to_string(level) + " '" + inner + inner + "'";
    }
    EXPECT_EQ(compile_body(source + " SIMULATION SETF S60").messages, "112");
}

} // namespace
} // namespace zolt::test
