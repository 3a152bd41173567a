// What the converter writes goes through the real compiler, and must be the same design again.
#include "lib/files/input.hpp"
#include "lib/tree/equations.hpp"
#include "lib/tree/indices.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/writer.hpp"
#include "tests/support/equation_text.hpp"
#include "tests/support/tool_chain.hpp"
#include "tests/support/tree_evaluator.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>
#include <random>
#include <sstream>

namespace zolt::tre2src {
namespace {

using tree::node;
using tree::token;

// HELD is named as the IPAIR of E before its own NODE line, so forward references must survive as
// well. The signature and the collector come with and without an equals sign.
constexpr const char* declarations_source = R"(
DATE 1 April
TITLE Every kind of declaration
MACRO HALF LOGIC X Y /SUM SPARE NC
GROUP BOTH X Y
SIGNATURE inner
EQUATIONS SUM = X :+: Y
MACRO SMALL ZEBM16
PIN 2 IN1  PIN ? OUT1 REG
COLLECTOR = 7
EQUATIONS OUT1 := IN1
CHIP TOP ZOLT610
PIN 2..5 /D[3..0] REG 3STATE
PIN 6 E COMB 2STATE IPAIR HELD
PIN 22 VCC
PIN ? A_NAME_THAT_IS_TOO_LONG  PIN ? F[0..1]
NODE ? HELD LAT  NODE 4 FIXED
NODE ? BURIED REG OPAIR F[1]
GROUP MANY D[0..1,3] E HELD BURIED A_NAME_THAT_IS_TOO_LONG F[0] F[1]
MACREF HALF U1 E HELD F[0] VCC NC
SIGNATURE = #hBEEF
COLLECTOR some words
EQUATIONS FIXED = HELD  BURIED := E
)";

// The loop indices change their value when a parenthesis is lost: for I = 1, 6 - (I + 1) is 4 but
// 6 - I + 1 is 6.
constexpr const char* equations_source = R"(
CHIP TOP ZOLT610
PIN 35 CLK  PIN 2..9 A[0..7]  PIN 10 B  PIN 11 C
PIN 14..17 Q[0..3] REG  PIN 18 W  PIN 19 X  PIN 20 Y  PIN 21 Z LAT
PIN 24 JK REG  PIN 25 SR REG  PIN 26 TOGGLE REG  PIN 27..28 V[0..1]
EQUATIONS
MINIMIZE_OFF
W = A[0] + (B :+: C) + /(A[1] * (B + /C)) + (A[2] :*: VCC) * /A[3] * /A[4] * /A[5] * /A[6] * /A[7] * B
MINIMIZE_ON
Z *= {W} + GND
JK.J := B  JK.K := /C  SR.S := B * C  SR.R := /B  /TOGGLE.T := C
Q[0..3].CLKF = CLK  JK.CLKF = CLK  SR.CLKF = CLK  TOGGLE.CLKF = CLK  Z.CLKF = CLK
JK.SETF = B  JK.RSTF = /B * C  W.TRST = C
IF (A[0..1], B = #b101) + /(C = 1) THEN BEGIN
    X = B
    CASE (B, C) BEGIN
        0, 2..3: BEGIN Q[0..3] := #hA END
        OTHERWISE: BEGIN IF A[7] THEN BEGIN Q[0,1,2..3] := A[3..0] END END
    END
END ELSE BEGIN X = C END
FOR I := 0 TO 1 DO BEGIN
    V[0] = A[(7 - I) - 2] + A[(I + 5) / 2] * A[(4 / (I + 1)) * 1] + A[6 - (I + 1)] + A[6 / (2 * (I + 1))]
END
Y = 1
SIMULATION
TRACE_ON CLK /B A[0..3]
SETF /CLK B %C A[0..3] = #o7
PRELOAD JK /SR
PRLDF TOGGLE
TESTF W /X
FOR I := 1 TO 3 DO BEGIN
    CLOCKF CLK
    IF I <> 2 THEN BEGIN TEST W  SETF A[1] END ELSE BEGIN CHECK ^W %X Q[0..3] = 10 END
    WHILE B * (X + /Y) DO BEGIN CHECKQ /JK END
    IF B, C = 2 THEN BEGIN END
END
TRACE_OFF
)";

// Only S[0] has a +-> branch of its own; S[1] and LAST rely on DEFAULT_BRANCH, so both kinds have
// to come through.
constexpr const char* moore_source = R"(
CHIP TOP ZOLT610
PIN 35 CLK  PIN 10 GO  PIN 11 STOP  PIN 2..3 Q[0..1] REG  PIN 4 BUSY  PIN 5 DONE
STATE : CONTROL[2] /GO Q[0..1] /Q[1]
MOORE_MACHINE
CLKF = CLK
DEFAULT_BRANCH S[0]
START_UP := POWER_UP -> S[0]
S[0] = /Q[0] * /Q[1]  S[1] = Q[0] * /Q[1]  LAST = Q[0] * Q[1]
S[0] := C[1] -> S[1] + HALT -> LAST +-> S[0]
S[1] := C[2] -> LAST
LAST := HALT -> LAST
S[0].OUTF = /BUSY * /DONE  S[1].OUTF = BUSY * /DONE  LAST.OUTF = /BUSY * DONE
CONDITIONS
C[1..2] = GO * /STOP
HALT = STOP * GO + STOP * /GO
)";

// The counterpart without a machine name and without equations that define the states. The outputs
// of IDLE hang on conditions, while RUN.OUTF has none.
constexpr const char* mealy_source = R"(
CHIP TOP ZOLT610
PIN 35 CLK  PIN 10 GO  PIN 2 Q REG  PIN 4..5 OUT[0..1] REG  PIN 6 KEPT REG
STATE
MEALY_MACHINE  NCLKF = CLK  OUTPUT_ENABLE
OUTPUT_HOLD KEPT
DEFAULT_OUTPUT /OUT[0] %OUT[1]
DEFAULT_BRANCH HOLD_STATE Q KEPT
RECOVER IDLE Q /KEPT
START_UP := POWER_UP -> IDLE
START_UP.OUTF := POWER_UP -> /KEPT
IDLE := GO -> RUN
RUN := /GO -> IDLE
IDLE.OUTF := GO -> OUT[0] * KEPT + /GO -> OUT[1] +-> /KEPT
RUN.OUTF := OUT[0]
)";

/// Names with their indices as one text, and sums and products grouped to the right.
void normalise(node& expression) {
    tree::fold_indices(expression);
    const auto regroup = [](auto& self, node& part) -> void {
        // (A + B) + C and A + (B + C) both yield the operands A, B, C, from which chain() builds
        // one and the same shape. The operands are copied first, as the pointers lead into the
        // part that is then replaced.
        if (part.token == token::or_op || part.token == token::and_op) {
            std::vector<node> operands;
            for (const auto* operand : tree::operands_of(part, part.token))
                operands.push_back(*operand);
            // They are done before the chain is built, and the function returns after it; going
            // down the new chain would regroup its tails again.
            for (auto& operand : operands)
                self(self, operand);
            part = tree::chain(part.token, std::move(operands));
            return;
        }
        for (auto& child : part.children)
            self(self, child);
    };
    regroup(regroup, expression);
}

/// Only the MINIMIZE marks that change the state of some statement.
std::vector<node> without_idle_marks(std::vector<node> items, tree::minimize_state& wanted,
                                     tree::minimize_state& marked) {
    tree::section kept;
    // A mark only sets the wish; append_equation() gets it with the next statement. Of OFF, ON and
    // a statement in a row just the ON is seen, and a mark at the end adds nothing to this
    // section. The caller keeps both states, for they carry over to later sections and blocks.
    for (auto& item : items) {
        if (tree::is_minimize_mark(item.token))
            wanted.on = item.token == token::minimize_on;
        else
            tree::append_equation(kept, std::move(item), wanted.on, marked);
    }
    return kept.items;
}

/// A tree's text, less all in which two trees of one design may differ.
std::string essence_of(const std::string& tree_file) {
    auto whole = tree::read_design(tree_file);
    // The first tree comes from design.zbs and the second from out.zbs, and later stages change
    // the flags, so neither name nor flags can be compared.
    whole.header.name = "design";
    whole.header.flags = {};
    tree::minimize_state wanted, marked;
    for (auto& block : whole.blocks) {
        block.keeps_floating_lists = false;
        // Trailing blanks do not count. For a value of blanks alone find_last_not_of() gives npos,
        // npos + 1 is 0, and the whole text goes.
        for (auto* value : {&block.signature, &block.collector})
            if (*value)
                (*value)->erase((*value)->find_last_not_of(' ') + 1);
        for (auto& group : block.groups)
            for (auto& member : group.members)
                tree::fold_indices(member);
        for (auto& section : block.sections) {
            if (section.kind == token::equations)
                section.items = without_idle_marks(std::move(section.items), wanted, marked);
            for (auto* nodes : {&section.heading, &section.items})
                for (auto& item : *nodes)
                    normalise(item);
        }
    }
    return tree::design_text(whole, tree::compiler_style);
}

class round_trip : public testing::Test {
protected:
    void compile(const std::string& source) {
        folder.write("design.zbs", source);
        folder.must_run("zoltpar", {"design.zbs"});
    }

    /// From VORTEN2.TRE to again.tre.
    void convert_and_compile() {
        folder.must_run("zolttpl2");
        // With -tre the second tree goes elsewhere, so VORTEN2.TRE is still there to compare with
        // and for a next stage to work on.
        folder.must_run("zoltpar", {"out.zbs", "-tre", "again.tre"});
    }

    void expect_same_design() {
        convert_and_compile();
        EXPECT_EQ(essence_of("again.tre"), essence_of("VORTEN2.TRE")) << folder.read("out.zbs");
    }

    // GoogleTest makes a new fixture, and so a new folder, for each test; within a test the
    // sources share it and overwrite each other's files.
    test::workspace folder;
};

TEST_F(round_trip, every_construct_of_the_language) {
    for (const auto* source : {declarations_source, equations_source, moore_source, mealy_source}) {
        compile(source);
        expect_same_design();
    }
}

/// The lines of a tree with one blank between their fields, as every writer's spacing is read.
std::string squeezed(const std::string& tree_text) {
    // `2   81` and `2 81` both become `2 81`, so a test can look for lines without knowing the
    // columns of the program that wrote them.
    std::string result;
    for (const auto line : files::split_lines(tree_text)) {
        std::istringstream fields{std::string(line)};
        std::string field, joined;
        while (fields >> field)
            joined += (joined.empty() ? "" : " ") + field;
        result += joined + '\n';
    }
    return result;
}

TEST_F(round_trip, a_machine_name_keeps_the_names_after_it_two_levels_below) {
    const std::string declarations = "CHIP TOP ZOLT610 PIN 35 CLK PIN 10 HIT PIN 2..3 D[0..1] REG PIN 4 E\n";
    const std::string transitions = "\nCLKF = CLK S0 := HIT -> S1 S1 := VCC -> S0 S0.OUTF = E S1.OUTF = /E\n";
    // The machine name is at level 3 and the names after it at level 5. The only line at level 4
    // is the size in M[2]. A single index hangs below its name as `6 4 0`, whereas a range is
    // spelled out as D[1] and D[0].
    const struct {
        std::string clause, lines, written_back;
    } clauses[] = {
        {"STATE : M1 D[0] /HIT", "2 81\n3 2 M1\n5 1 D\n6 4 0\n5 18\n6 1 HIT\n2 50\n",
         "STATE  :  M1\n\n D[0] \n /HIT \n\n"},
        {"STATE : M[2] D[1..0] E", "2 81\n3 2 M\n4 4 2\n5 1 D[1]\n5 1 D[0]\n5 1 E\n2 50\n",
         "STATE  :  M[2]\n\n D[1] \n D[0] \n E \n\n"},
    };
    for (const auto& [clause, lines, written_back] : clauses) {
        SCOPED_TRACE(clause);
        compile(declarations + clause + transitions);
        EXPECT_THAT(squeezed(folder.read("VORTEN2.TRE")), testing::HasSubstr(lines));
        expect_same_design();
        EXPECT_THAT(folder.read("out.zbs"), testing::HasSubstr(written_back));

        // The post-processor passes the section on as it is, and the expander takes it.
        folder.must_run("zoltbpp");
        EXPECT_THAT(squeezed(folder.read("VORTEN2.TRE")), testing::HasSubstr(lines));
        expect_same_design();
        folder.must_run("zoltexp");
    }
}

TEST_F(round_trip, a_group_of_signals_that_only_a_macref_declares) {
    // No PIN or NODE line has these names. The first is part of the vector G[0..7] on the macro,
    // the second a single signal that also has an equation.
    for (const std::string member : {"G[2..3]", "HOLD"}) {
        compile("CHIP T KVR28G PIN 2 A\n"
                "MACREF GRAYCTR_8 U1 GND GND GND GND GND GND GND VCC PRESET LOAD HOLD TICK G[0..7]\n"
                "GROUP SOME A " +
                member + " EQUATIONS HOLD = A");
        expect_same_design();
    }
}

TEST_F(round_trip, the_tree_after_each_later_stage) {
    for (const auto* source : {equations_source, moore_source, declarations_source}) {
        compile(source);
        test::tool_chain chain;
        // The tree is read anew each time because the stage has rewritten it. A failed stage ends
        // the whole test, the remaining sources included.
        while (tree::read_design("VORTEN2.TRE").header.flags.check_finished()) {
            ASSERT_TRUE(chain.run_next_stage()) << chain.transcript();
            SCOPED_TRACE(chain.transcript());
            expect_same_design();
        }
    }
}

// At depth 5 an expression has at most 2^5 = 32 leaves. About one branch in eight stops early, and
// about one leaf in sixteen is a constant.
node random_expression(std::mt19937& random, const std::vector<std::string>& inputs, int depth) {
    constexpr token joints[] = {token::and_op, token::or_op, token::xor_op, token::xnor_op};
    if (depth == 0 || random() % 8 == 0)
        return random() % 16 == 0 ? tree::leaf(random() % 2 ? token::vcc : token::gnd)
                                  : tree::identifier(inputs[random() % inputs.size()]);
    // Each side is drawn in a statement of its own: the order in which arguments are evaluated is
    // open, and the same seed must give the same expressions.
    auto left = random_expression(random, inputs, depth - 1);
    if (random() % 5 == 0)
        return tree::make_node(token::not_op, std::move(left));
    auto right = random_expression(random, inputs, depth - 1);
    return tree::make_node(joints[random() % std::size(joints)], std::move(left), std::move(right));
}

TEST_F(round_trip, random_expressions_keep_their_truth_tables) {
    const std::vector<std::string> inputs{"A", "B", "MIDDLING", "A_LONGER_INPUT", "E"};
    // The equation is there only to get a section, and is cleared below.
    compile("CHIP T ZOLT865 PIN ? A PIN ? B PIN ? MIDDLING PIN ? A_LONGER_INPUT PIN ? E NODE ? Y[0..299]\n"
            "EQUATIONS A = B");
    auto whole = tree::read_design("VORTEN2.TRE");
    auto& equations = whole.top().sections.at(0).items;
    equations.clear();
    std::mt19937 random(5);
    for (const auto& output : whole.top().floating_nodes)
        equations.push_back(
            tree::make_node(token::equals, tree::identifier(output.name), random_expression(random, inputs, 5)));
    tree::write_design(whole, "VORTEN2.TRE", tree::compiler_style);

    convert_and_compile();
    const auto again = tree::read_design("again.tre").top().sections.at(0).items;
    ASSERT_EQ(again.size(), 300U);
    for (std::size_t i = 0; i < again.size(); ++i) {
        bool same = true;
        // Five inputs make 32 assignments. Values are compared rather than trees, and equation i
        // is matched with equation i, so the order must be kept as well.
        test::for_each_assignment(inputs, [&](const test::signal_values& values) {
            same &= test::evaluate(again[i].children[1], values) == test::evaluate(equations[i].children[1], values);
        });
        EXPECT_TRUE(same) << test::equation_text(equations[i]) << "\nbecame\n" << test::equation_text(again[i]);
    }
}

} // namespace
} // namespace zolt::tre2src
