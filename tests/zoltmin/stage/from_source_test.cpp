// From a design source through the compiler and the post-processor, judged by what the source says in words.
#include "tests/zoltmin/stage/stage_fixture.hpp"

namespace zolt::test {
namespace {

using tree::token;

// The device name is appended right after the trailing space, and the body starts with the line
// break that ends the CHIP line.
constexpr std::string_view header = "TITLE t\nPATTERN p\nREVISION r\nAUTHOR a\nCOMPANY c\nDATE d\nCHIP mixed ";
constexpr std::string_view body = R"(
PIN ? CLK
PIN ? /C
PIN ? A
PIN ? B
PIN ? Q[2..0] REG
PIN ? /P COMB
NODE ? N COMB PAIR P
PIN ? X COMB
NODE ? XN COMB PAIR X
PIN ? FREE COMB
PIN ? /T REG
PIN ? JK REG
PIN ? GUARDED COMB
EQUATIONS
Q[2..0].CLKF = CLK
IF C THEN BEGIN Q[2..0] := 7 END ELSE BEGIN
    CASE (Q[2..0]) BEGIN
        0: BEGIN Q[2..0] := 4 END
        4: BEGIN Q[2..0] := 6 END
        OTHERWISE: BEGIN Q[2] := A  Q[1] := Q[2]  Q[0] := Q[1] END
    END
END
IF C THEN BEGIN P = GND END ELSE BEGIN P = A END
N = {P}
X = A :*: (B + C)
XN = {X}
IF C THEN BEGIN FREE = A  X.TRST = B END
IF C THEN BEGIN T.T := GND END ELSE BEGIN T.T := A END
IF C THEN BEGIN JK.J := GND  JK.K := B END ELSE BEGIN JK.J := A  JK.K := VCC END
MINIMIZE_OFF
GUARDED = A * C + B * /C + A * B
MINIMIZE_ON
)";

// Recomputes each signal directly from the words of the source. A failed ASSERT returns from this
// helper alone, so the caller has to look at HasFailure itself.
void expect_logic_of_source(const tree_evaluator& logic, const signal_values& now) {
    const bool a = now.at("A");
    const bool b = now.at("B");
    const bool c = now.at("C");
    const int state = now.at("Q[2]") << 2 | now.at("Q[1]") << 1 | int{now.at("Q[0]")};
    // C wins over the CASE. In the OTHERWISE branch the right sides read the old register bits,
    // which makes it a shift: state 5 with A high gives 4 | 2 = 6.
    const int next_state = c ? 7 : state == 0 ? 4 : state == 4 ? 6 : a << 2 | state >> 1;
    // FREE is expected to equal A even while C is low, where its IF says nothing. JK reads K when
    // it is set and J when it is clear: set, with C high and B low, K is 0 and it stays set.
    const std::pair<const char*, bool> expected[] = {
        {"Q[2]", (next_state & 4) != 0},
        {"Q[1]", (next_state & 2) != 0},
        {"Q[0]", (next_state & 1) != 0},
        {"P", a && !c},
        {"N", a && !c},
        {"X", a == (b || c)},
        {"XN", a == (b || c)},
        {"FREE", a},
        {"T", now.at("T") != (a && !c)},
        {"JK", now.at("JK") ? c && !b : a && !c},
        {"GUARDED", c ? a : b},
    };
    for (const auto& [signal, value] : expected)
        ASSERT_EQ(logic.next(signal, now), value) << signal;
    // Unlike FREE, the output enable is not free outside its IF: with C low it has to be 0.
    ASSERT_EQ(logic.value("X", token::trst, now), b && c);
}

using from_source = stage_fixture;

TEST_F(from_source, a_design_with_conditions_and_pairs_does_what_it_says) {
    for (const std::string device : {"ZOLT520", "ZOLT620", "ZOLT755", "ZOLT835"}) {
        folder.write("test.zbs", std::string(header) + device + std::string(body));
        // A braced list is evaluated left to right, so zoltpar has finished before zoltbpp starts,
        // and both have run before the first status is checked.
        for (const auto& run : {run_in_process("zoltpar", {"test.zbs"}), run_in_process("zoltbpp")})
            ASSERT_EQ(run.status, 0) << run.output();

        for (const std::string options : {"", "-t -ah", "-dt -ao -con", "-d -al"}) {
            const auto run = zoltmin("-otre result " + options);
            // Status 1 alone rules out a usable tree here. After another nonzero status the logic
            // is still judged.
            ASSERT_NE(run.status, 1) << run.out;
            const auto design = result("result.TRE");
            SCOPED_TRACE(device + " " + options + "\n" + joined(equations_of(design), "\n"));
            const tree_evaluator logic(design);
            for_each_assignment({"A", "B", "C", "Q[2]", "Q[1]", "Q[0]", "T", "JK"}, [&](const signal_values& now) {
                if (!HasFailure())
                    expect_logic_of_source(logic, now);
            });
            // A * B is covered by the other two terms, so minimizing would leave two. Three terms
            // show that MINIMIZE_OFF was obeyed.
            EXPECT_EQ(logic.product_terms("GUARDED"), 3);
            EXPECT_FALSE(design.header.flags.check_finished());
        }
    }
}

// The manual warns of this. N is a buried node, which the pin SEEN shows.
TEST_F(from_source, the_form_written_first_decides_what_power_up_set_and_reset_do) {
    // The text stops after SIMULATION so that each case can append its own commands.
    const std::string design = R"(
PIN ? CLK  PIN ? A  PIN ? S  PIN ? R
PIN ? ONE REG  PIN ? ZERO REG  NODE ? N REG  PIN ? SEEN COMB
GROUP ALL ONE ZERO N
EQUATIONS
ALL.CLKF = CLK  ALL.SETF = S  ALL.RSTF = R  SEEN = N
CASE (A) BEGIN
    0: BEGIN ONE := 1  ZERO := 0  N := 0 END
    1: BEGIN ONE := 0  ZERO := 1  N := 1 END
END
SIMULATION
)";
    // ONE is first given as 1 and ZERO as 0, so without options on the ZOLT510 a clear leaves ONE
    // low and ZERO high. With -ah both go low.
    const struct {
        const char* device;
        const char* options;
        const char* when_cleared;
        const char* when_set;
    } cases[] = {
        {"ZOLT510", "", "/ONE ZERO SEEN", "ONE /ZERO /SEEN"},
        {"ZOLT610", "-t", "/ONE ZERO SEEN", "ONE /ZERO /SEEN"},
        {"ZOLT610", "-ah", "/ONE /ZERO /SEEN", "ONE ZERO SEEN"},
        {"ZOLT835", "", "/ONE /ZERO SEEN", "ONE ZERO /SEEN"},
    };
    for (const auto& [device, options, when_cleared, when_set] : cases) {
        // The first CHECK comes before S or R has been raised, so it sees the power-up state,
        // which has to match the state after a reset. CLK is held low throughout.
        folder.write("test.zbs",
                     std::string(header) + device + design +
                         support::format("SETF /CLK /A /S /R  CHECK %s  SETF S  CHECK %s  SETF /S R  CHECK %s\n",
                                         when_cleared, when_set, when_cleared));
        for (const auto& run : {run_in_process("zoltpar", {"test.zbs"}), run_in_process("zoltbpp")})
            ASSERT_EQ(run.status, 0) << run.output();
        ASSERT_NE(zoltmin(options).status, 1);
        const auto simulated = run_in_process("zoltsimu");
        EXPECT_TRUE(simulated.says("Successfully") && !simulated.says("S1300"))
            << device << options << simulated.output();
    }
}

} // namespace
} // namespace zolt::test
