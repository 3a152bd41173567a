// Designs that were worked out by hand, from source to simulation.
#include "lib/tree/equations.hpp"
#include "tests/expander/expansion_run.hpp"
#include "tests/support/equation_text.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <set>

namespace zolt::expander {
namespace {

using testing::ElementsAre;
using tree::token;

/// Equations by their targets, each a set of terms, each a set of literals: their order is the minimiser's affair.
using equation_set = std::map<std::string, std::set<std::set<std::string>>>;

// Each key is the text up to and including the equals sign, so "Q0 :=" and "Q0.CLKF =" stay apart.
// "Q1 := Q0 * D + Q1 * D" becomes the key "Q1 :=" with the terms {Q0, D} and {Q1, D}. Equal terms
// fall together, and equations with the same key share one set.
equation_set unordered(const lines& equations) {
    equation_set result;
    for (const auto& text : equations) {
        const auto equation = test::parse_equation(text);
        auto& terms = result[text.substr(0, text.find('=') + 1)];
        for (const auto* term : operands_of(equation.children.at(1), token::or_op)) {
            std::set<std::string> literals;
            for (const auto* literal : operands_of(*term, token::and_op))
                literals.insert(test::equation_text(*literal));
            terms.insert(literals);
        }
    }
    return result;
}

// Needs a run that has been expanded and minimised, since the simulator works on the files in its
// folder. The expectation only records a failure, so a simulation that did not complete still
// returns a value, and the caller's result must be read together with it.
bool simulation_clashes(const expansion_run& run) {
    const auto result = run.folder.run("zoltsimu");
    EXPECT_TRUE(result.says("File Processed Successfully")) << result.output();
    return result.says("1300");
}

/// In place of the minimiser, which takes no simple device: drops the complement that follows an equation.
void keep_first_forms(const expansion_run& run) {
    // The changes are made to a local copy and reach the run only through the write at the end.
    auto design = run.design();
    auto& items = design.top().find_section(token::equations)->items;
    // Compares just the signal and the suffix of the targets, so an equation and its complement
    // count as the same, while Q0 and Q0.CLKF do not.
    const auto same_input = [](const tree::node& a, const tree::node& b) {
        const auto first = tree::target_of(a.children.at(0));
        const auto second = tree::target_of(b.children.at(0));
        return first.signal == second.signal && first.suffix == second.suffix;
    };
    // std::unique drops only neighbours and keeps the first of them, so this relies on each
    // complement coming directly after its equation.
    items.erase(std::unique(items.begin(), items.end(), same_input), items.end());
    // The flag has to be set by hand, because the program that normally completes this stage has
    // not run.
    design.header.flags.mark_done(tree::stage::minimize);
    run.write(design);
}

TEST(chain, a_moore_machine_with_its_own_codes) {
    const std::string source = R"(CHIP two_ones ZOLT610
PIN ? CLK
PIN ? D
PIN ? Q1 REG
PIN ? Q0 REG
PIN ? HIT COMB
STATE
MOORE_MACHINE
CLKF = CLK
DEFAULT_BRANCH S0
S0 = /Q1 * /Q0
S1 = /Q1 * Q0
S2 = Q1 * /Q0
S0 := D -> S1
S1 := D -> S2
S2 := D -> S2
S0.OUTF = /HIT
S1.OUTF = /HIT
S2.OUTF = HIT
SIMULATION
SETF /CLK /D  CLOCKF CLK  CHECK S0 /HIT
SETF D  CLOCKF CLK  CHECK S1 /HIT  CLOCKF CLK  CHECK S2 HIT
SETF /D  CHECK HIT  CLOCKF CLK  CHECK S0 /HIT
)";
    // The second pass adds CHECK S1 when the machine is back in S0. It must clash, which shows
    // that a wrong state is noticed and that the first pass is not clean by accident.
    for (const bool spoiled : {false, true}) {
        expansion_run run(source + (spoiled ? "CHECK S1" : ""));
        EXPECT_EQ(run.expand().result.status, 0);
        run.minimise();
        // With Q1 written first, the codes are 00, 01 and 10. S2 is reached from S1 and from S2
        // while D is high, which gives the two terms of Q1. No state uses code 11, so these terms
        // and HIT = Q1 may cover it and need no further literals.
        EXPECT_EQ(unordered(run.equations()), unordered({"Q0 := /Q1 * /Q0 * D", "Q1 := Q0 * D + Q1 * D", "HIT = Q1",
                                                         "Q0.CLKF = CLK", "Q1.CLKF = CLK"}));
        EXPECT_EQ(simulation_clashes(run), spoiled);
    }
}

TEST(chain, a_mealy_machine_without_codes) {
    // Two clocks with D low lead to IDLE from any state, even from GOT1 by way of GOT10, so the
    // first check does not depend on the start. HIT is checked before the clock because in GOT10
    // it follows D at once.
    expansion_run run(R"(CHIP find101 ZOLT610
PIN ? CLK
PIN ? D
PIN ? HIT COMB
STATE
MEALY_MACHINE
CLKF = CLK
DEFAULT_OUTPUT /HIT
IDLE := ONE -> GOT1 +-> IDLE
GOT1 := ONE -> GOT1 +-> GOT10
GOT10 := ONE -> GOT1 +-> IDLE
GOT10.OUTF = ONE -> HIT +-> /HIT
CONDITIONS
ONE = D
SIMULATION
SETF /CLK /D  CLOCKF CLK  CLOCKF CLK  CHECK IDLE
SETF D  CLOCKF CLK  SETF /D  CLOCKF CLK  CHECK GOT10 /HIT
SETF D  CHECK HIT  CLOCKF CLK  CHECK GOT1 /HIT
)");
    // Status 2 comes with messages but still leaves a tree, so the minimiser can go on from it.
    EXPECT_EQ(run.expand().result.status, 2);
    EXPECT_THAT(run.messages(), ElementsAre(1351, 1351));
    run.minimise();
    // The equations fit the codes 00 for IDLE, _ST0 alone for GOT1 and _ST1 alone for GOT10. Every
    // state goes to GOT1 when D is high, hence _ST0 := D.
    EXPECT_EQ(unordered(run.equations()),
              unordered({"_ST0 := D", "_ST1 := _ST0 * /D", "HIT = _ST1 * D", "_ST0.CLKF = CLK", "_ST1.CLKF = CLK"}));
    EXPECT_FALSE(simulation_clashes(run));
}

TEST(chain, a_machine_starts_in_its_first_state_however_its_bits_are_declared) {
    const struct {
        std::string head;
        std::string start_up;
        // Tells whether B brings the machine to S1 without a clock, which decides how the
        // simulation gets there at its end.
        bool can_reset;
    } cases[] = {
        {"ZOLT610 NODE 1 ALL", "START_UP := POWER_UP -> S1 + B -> S1", true},
        {"ZEB20R", "START_UP := POWER_UP -> S1", false},
        {"KVR24J", "START_UP := POWER_UP -> S1", false},
        {"KVR28G", "START_UP := POWER_UP -> S1", false},
        {"KVR30K", "START_UP := POWER_UP -> S1 + B -> S1", true},
    };
    for (const auto& [head, start_up, can_reset] : cases) {
        const bool is_zolt = head.starts_with("ZOLT");
        // This device is simulated with B high from the beginning. The later SETF /B releases it,
        // so that the clock can move the machine on to S2.
        const bool needs_reset = head == "KVR30K";
        // Q0 and R are declared active low and Q1 active high, so a start state with its polarity
        // mixed up fails the first check. R is expected in S2 although S1 sets it, as its register
        // follows one clock later. From S0 the last step reaches S1 either through B or through a
        // third clock.
        expansion_run run("CHIP T " + head + (is_zolt ? " PIN 35" : " PIN 1") + " CLK  PIN 3 B " +
                          "PIN 15 /Q0 REG  PIN 16 Q1 REG  PIN 17 /R REG  STATE CLKF = CLK " + start_up +
                          " S0 = /Q0 * /Q1  S1 = Q0 * /Q1  S2 = /Q0 * Q1  S0 := VCC -> S1  S1 := VCC -> S2 " +
                          "S2 := VCC -> S0  S0.OUTF = /R  S1.OUTF = R  S2.OUTF = /R  SIMULATION SETF /CLK " +
                          (needs_reset ? "B" : "/B") + " CHECK S1  SETF /B  CLOCKF CLK  CHECK S2 R " +
                          "CLOCKF CLK  CHECK S0 /R " + (can_reset ? "SETF B" : "CLOCKF CLK") + " CHECK S1");
        run.expand();
        if (is_zolt)
            run.minimise();
        else
            keep_first_forms(run);
        EXPECT_FALSE(simulation_clashes(run)) << head;
    }
}

TEST(chain, the_large_devices_reset_a_machine_through_node_1) {
    // DONE leads only to itself, so the return to IDLE in the last check can come from nothing but
    // the reset. It is made without a clock.
    expansion_run run("CHIP T ZOLT835 PIN ? CLK PIN ? RESET NODE 1 GLOBAL STATE CLKF = CLK "
                      "IDLE := VCC -> RUN  RUN := VCC -> DONE  DONE := VCC -> DONE  EQUATIONS GLOBAL.RSTF = RESET "
                      "SIMULATION SETF /CLK /RESET  CHECK IDLE  CLOCKF CLK  CLOCKF CLK  CHECK DONE "
                      "SETF RESET  CHECK IDLE");
    run.expand().minimise();
    EXPECT_FALSE(simulation_clashes(run));
}

} // namespace
} // namespace zolt::expander
