/*
 * Sends short statements through the compiler and zoltbpp and compares what the tree then holds
 * with text written by hand. The sources are appended to head, which declares the pins, vectors
 * and the two groups that they draw on. Equations are read back as text through processed, and
 * simulation statements through prefix_form. Refused statements are held to their message number,
 * to status 1 and to a tree that is the same before and after the run.
 */
#include "tests/bpp/processed.hpp"

namespace zolt::bpp {
namespace {

using tree::token;

const std::string head = "CHIP T ZOLT865 PIN ? A PIN ? B PIN ? C PIN ? Q PIN ? R REG PIN ? P\n"
                         "PIN ? D[0..3] PIN ? V[0..3] PIN ? W[0..39] GROUP BOTH Q P GROUP G A B\n";

// The separator goes only between lines, so a missing, extra or misplaced equation changes the
// text, and no lines at all give an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += (text.empty() ? "" : "; ") + line;
    return text;
}

TEST(flattening, statements_become_these_equations) {
    struct {
        const char *source, *expected;
        std::vector<std::string> options = {};
        int warning = 0;
    } cases[] = {
        {"IF C THEN BEGIN Q = A END ELSE BEGIN Q = B END", "Q = B * /C + A * C; /Q = /B * /C + /A * C"},
        {"IF C THEN BEGIN R = GND END", "/R := C"},
        {"IF C THEN BEGIN Q = A /Q = B END", "Q = A * C; /Q = B * C"},
        {"IF D[1..2] THEN BEGIN Q = 1 END", "Q = D[1] * D[2]"},
        {"CASE (D[1..0]) BEGIN 0,3: BEGIN Q = 1 END 1: BEGIN END OTHERWISE: BEGIN P = 1 END END",
         "Q = D[0] * D[1] + /D[0] * /D[1]; P = /(D[0] * /D[1] + D[0] * D[1] + /D[0] * /D[1])"},
        {"Q = A Q := B", "Q := B + A", {}, 104},
        {"V[3..0] = 5", "V[3] = GND; V[2] = VCC; V[1] = GND; V[0] = VCC", {}, 626},
        {"V[0..1] = #b01", "V[0] = GND; V[1] = VCC"},
        {"V[3..2] = D[1,3] * V[0] * V[1..0]", "V[3] = D[1] * V[0] * V[1]; V[2] = D[3] * V[0] * V[0]"},
        {"/BOTH = A BOTH.TRST = 1", "/Q = A; /P = A; Q.TRST = VCC; P.TRST = VCC"},
        {"Q = A * B P = {/Q} + C V[0].TRST = {Q}", "Q = A * B; P = /(A * B) + C; V[0].TRST = A * B"},
        {"FOR I := 1 TO 0 DO BEGIN FOR J := 2 TO 2 DO BEGIN Q = V[I*J] * D[3-I-1] * W[J*4/2/2] END END",
         "Q = V[0] * D[2] * W[2] + V[2] * D[1] * W[2]"},
        {"MINIMIZE_OFF IF C THEN BEGIN Q = 1 END MINIMIZE_ON P = A", "MINIMIZE_OFF; Q = C; MINIMIZE_ON; P = A"},
        {"IF C THEN BEGIN Q.TRST = A END", "Q.TRST = /(/A * C) * A * C"},
        {"IF C THEN BEGIN R.T := GND END", "R.T := GND; /R.T := C"},
        {"IF C THEN BEGIN /R.T := A END", "/R.T := A * C", {"-DC0", "-AH"}},
        {"IF C THEN BEGIN /Q = A END", "/Q = A * C", {"-DC0"}, 627},
        {"IF C THEN BEGIN V[0..1].J := A V[0..1].K := B END",
         "V[0].J := A * C; V[1].J := A * C; V[0].K := B * C; V[1].K := B * C",
         {"-dc0"}},
    };
    for (const auto& c : cases) {
        const processed result(head + "EQUATIONS " + c.source, c.options);
        EXPECT_EQ(result.run.status, 0) << c.source;
        EXPECT_EQ(joined(result.equations()), c.expected) << c.source;
        EXPECT_TRUE(c.warning ? result.reported(c.warning) : result.run.says("WARNING count: 0")) << result.run.out;
    }
}

TEST(flattening, a_constant_keeps_all_of_its_32_bits) {
    const auto lines = processed(head + "EQUATIONS W[39..0] = #h80010000").equations();
    for (std::size_t i = 0; i < 40; ++i)
        EXPECT_EQ(lines.at(39 - i).ends_with("VCC"), i == 31 || i == 16) << lines[39 - i];
}

TEST(flattening, a_bad_statement_gets_its_message_and_the_tree_stays_as_it_was) {
    // Some of the limits in numbers: V[0..1] = 4 needs a third bit, D[2+7] is D[9] where D ends at
    // 3, W[0..32] selects by 33 signals, and two nested loops from 0 to 300 make 301 * 301 = 90601
    // passes.
    const std::pair<const char*, int> cases[] = {
        {"EQUATIONS V[0..3] = D[0..2]", 501},
        {"EQUATIONS Q = {P}", 502},
        {"EQUATIONS Q = D[0..1]", 503},
        {"EQUATIONS V[0..1] = 4", 504},
        {"EQUATIONS BOTH = 2", 504},
        {"EQUATIONS CASE (W[0..32]) BEGIN 1: BEGIN Q = A END END", 505},
        {"EQUATIONS CASE (A, B) BEGIN 2..4: BEGIN Q = A END END", 506},
        {"EQUATIONS FOR I := 0 TO 1 DO BEGIN Q = D[I-1] END", 508},
        {"EQUATIONS P = A IF C THEN BEGIN Q = {P} END", 509},
        {"EQUATIONS FOR I := 0 TO 300 DO BEGIN FOR J := 0 TO 300 DO BEGIN Q = A END END", 510},
        {"EQUATIONS FOR I := 0 TO 4 DO BEGIN Q = D[I] END", 511},
        {"EQUATIONS FOR I := 0 TO 3 DO BEGIN V[I+1].T := A END", 511},
        {"EQUATIONS Q = D[2+7]", 511},
        {"EQUATIONS FOR I := 0 TO 40000 DO BEGIN Q = A END", 512},
        {"EQUATIONS CASE (A) BEGIN OTHERWISE: BEGIN Q = A END END", 629},
        {"EQUATIONS Q = A SIMULATION FOR I := 0 TO 1 DO BEGIN IF D[1..0] = I THEN BEGIN END END", 1049},
    };
    for (const auto& [source, number] : cases) {
        const processed result(head + source);
        EXPECT_TRUE(result.reported(number)) << source << result.run.out;
        EXPECT_EQ(result.run.status, 1) << source;
        EXPECT_EQ(result.after, result.before) << source;
    }
    // One bad statement must not hide the next. Q = D[0..1] puts two signals on one target and
    // V[1..2] = 4 does not fit two bits, while the reference {V[0]} between them is valid and adds
    // no error.
    EXPECT_TRUE(processed(head + "EQUATIONS IF C THEN BEGIN Q = D[0..1] END V[0] = A P = {V[0]} V[1..2] = 4")
                    .run.says("ERROR count: 2"));
    EXPECT_TRUE(processed(head + "EQUATIONS P = A Q = {P.TRST}").run.says("{P.TRST} stands for"));
}

/// A statement with each operator before its operands.
std::string prefix_form(const tree::node& root) {
    // A node without text is shown by the keyword of its token. The first child opens the
    // parenthesis and each later one follows a blank, so a part that prints as nothing, such as an
    // empty THEN, leaves two blanks in a row.
    std::string text = root.text.empty() ? std::string(tree::keyword_of(root.token)) : root.text;
    for (const auto& child : root.children)
        text += (&child == root.children.data() ? "(" : " ") + prefix_form(child);
    return text + (root.children.empty() ? "" : ")");
}

TEST(simulation, operands_are_spelled_out) {
    // The signal listed first takes the highest bit that is used. For D[1..0] = 5, binary 101, the
    // low bits 01 give /D[1] and D[0]; for G = 6, binary 110, the low bits 10 give A and /B.
    // #hFFFFFFF4 ends in 0100, so of D[0..3] only D[1] is high.
    const std::pair<const char*, const char*> cases[] = {
        {"SETF D[1..0] = 2 A = 0 D[3] = 0", "SETF(D[1] /(D[0]) /(A) /(D[3]))"},
        {"CHECK A, /B, V[0] = #b101 /V[2..3] ^D[0..1]", "CHECK(A B V[0] /(V[2]) /(V[3]) ^(D[0]) ^(D[1]))"},
        {"SETF G = 1 PRELOAD /BOTH", "SETF(/(A) B); PRELOAD(/(Q) /(P))"},
        // The signals take the lowest bits of a larger number.
        {"SETF D[1..0] = 5 G = 6 /V[0] = #b10", "SETF(/(D[1]) D[0] A /(B) V[0])"},
        {"CHECK D[0..3] = #hFFFFFFF4", "CHECK(/(D[0]) D[1] /(D[2]) /(D[3]))"},
        {"TRACE_ON /G D[3..0]", "TRACE_ON(/(A) /(B) D(..(3 0)))"},
        {"FOR I := #h0 TO #hF DO BEGIN TRACE_ON G END", "FOR(:=(I TO(0 15)) (TRACE_ON(A B)))"},
        {"IF D[1] = #b1 THEN BEGIN END ELSE BEGIN SETF G END", "IF(=(D[1] 1)  (SETF(A B)))"},
        {"WHILE D[1..0] = 2 DO BEGIN CLOCKF D[2] END", "WHILE(*(/(D[0]) D[1]) (CLOCKF(D[2])))"},
    };
    for (const auto& [source, expected] : cases) {
        const processed result(head + "EQUATIONS Q = A SIMULATION " + source);
        std::vector<std::string> statements;
        for (const auto& item : result.design.top().find_section(token::simulation)->items)
            statements.push_back(prefix_form(item));
        EXPECT_EQ(joined(statements), expected) << result.run.out;
    }
}

} // namespace
} // namespace zolt::bpp
