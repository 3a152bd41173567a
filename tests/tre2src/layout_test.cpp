// The exact text, worked out by hand from the column rules.
#include "lib/tree/reader.hpp"
#include "tests/lib/tree/sample_tree.hpp"
#include "tests/support/equation_text.hpp"
#include "tre2src/source_text.hpp"

#include <gmock/gmock.h>

#include <set>
#include <sstream>

namespace zolt::tre2src {
namespace {

using tree::token;

// The design is taken by value because it is moved on into source_text(). value() throws when the
// device table did not load, which fails the test.
std::string text_of(tree::design whole) {
    return source_text(std::move(whole), support::device_table::load().value());
}

/// A small chip that declares each name of the parts, and each as a vector of eight, for the reader takes no
/// undeclared name.
std::string tree_declaring(const std::string& names_of, const std::string& parts) {
    std::string declared;
    std::set<std::string> seen{"A", "B"};
    std::istringstream lines(tree::tree_lines(names_of));
    // A line is level, token and perhaps a name. getline() keeps the blank before the name, which
    // the next line cuts off; for a line without a name it yields an empty text.
    for (std::string level, token, name; lines >> level >> token && std::getline(lines, name);) {
        name = name.empty() ? name : name.substr(1);
        // Only names under token 1 count. One with a bracket, such as Q[0], is left out, since a
        // plain Q elsewhere brings Q[0] to Q[7] with it.
        if (token != "1" || name.empty() || name.find('[') != std::string::npos || !seen.insert(name).second)
            continue;
        declared += "2 1 " + name + "|";
        for (int index = 0; index < 8; ++index)
            declared += "2 1 " + name + "[" + std::to_string(index) + "]|";
    }
    auto text = tree::tree_with(parts);
    const std::string chip = "2 1 A\n2 1 B\n";
    // The declarations go right behind those of A and B. If the sample chip lacked this text,
    // replace() would throw.
    text.replace(text.find(chip), chip.size(), chip + tree::tree_lines(declared));
    return text;
}

/// What follows the declarations of a small chip.
std::string text_of_parts(const std::string& parts) {
    // Both designs have the same declarations, so the text of the one without parts is a prefix of
    // the other, and cutting off its length leaves what the parts add.
    const auto head = text_of(tree::parse_design(tree_declaring(parts, "")));
    return text_of(tree::parse_design(tree_declaring(parts, parts))).substr(head.size());
}

std::string text_of_equation(tree::node equation) {
    // An empty section puts its heading into `head`, so that only the equation remains after the
    // cut.
    auto whole = tree::parse_design(tree::tree_with("3 65|-5 -5|"));
    const auto head = text_of(whole);
    whole.top().sections[0].items.push_back(std::move(equation));
    return text_of(std::move(whole)).substr(head.size());
}

TEST(layout, lines_wrap_at_columns_60_70_and_80) {
    // After "     Y  =  " the count is 12, and each of these names with its " * " adds 16: the next begins at 60.
    const std::string to_60 = "AAAAAAAAAAAA * BBBBBBBBBBBB * CCCCCCCCCCCC * ";
    // One letter less than to_60, so the next name begins at 59 and stays on the line; the pairs
    // below likewise sit on both sides of a limit.
    const std::string to_59 = "AAAAAAAAAAAA * BBBBBBBBBBBB * CCCCCCCCCCC * ";
    const std::string wrap = "\n            ";
    const std::pair<std::string, std::string> cases[] = {
        {to_59 + "/D", to_59 + "/D"},
        {to_60 + "/D", to_60 + wrap + "/D"},
        {to_60 + "DDDDDDD * E", to_60 + "DDDDDDD * E"},                           // the operator at 69
        {to_60 + "DDDDDDDD * E", to_60 + "DDDDDDDD " + wrap + "* E"},             // at 70
        {to_60 + "DD * EEEEEEEEEEEE", to_60 + "DD * EEEEEEEEEEEE"},               // the name counts up to 79
        {to_60 + "DDD * EEEEEEEEEEEE", to_60 + "DDD * " + wrap + "EEEEEEEEEEEE"}, // up to 80
        {"A * (B + C) + /(D * E) + (F :+: G) + H", "A * (B +  C) \n        +  /(D * E) \n        +  (F :+:  G) +  H"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(text_of_equation(test::parse_equation("Y = " + expression)), "     Y  =  " + expected + "\n");

    // Products nest to the right, as A * (B * (C * D)), so four steps to the second child lead
    // from the equation to D. Its index must move to the new line with it.
    auto indexed = test::parse_equation("Y = " + to_60 + "D");
    indexed.children[1].children[1].children[1].children[1].children = {tree::leaf(token::number, "3")};
    EXPECT_EQ(text_of_equation(indexed), "     Y  =  " + to_60 + wrap + "D[3]\n");
}

TEST(layout, of_the_parts_before_the_sections) {
    const auto whole = tree::parse_design(tree::tree_lines(
        std::string("t.zbs NNNNNN|") + tree::sample_header +
        "1 500|2 1 HALF|2 505|2 1 X|-3 -3|-100 -100|"
        "1 60|2 1 TOP|2 222 3|2 1 A|3 24|3 706 N|2 73|2 74|2 18|3 1 Q[0]|4 10|4 201|4 706 A|-3 -3|"
        "2 1 P|3 200|2 1 Q[1]|2 1 Q[2]|2 1 Q[7]|-3 -3|2 1 N|3 700|2 75|-3 -3|"
        "2 512|3 1 G|3 1 Q|4 36|5 302|6 4 2|6 4 0|5 4 7|3 1 A|-200 -200|2 512|3 1 H|3 1 P|-200 -200|"
        "2 703|3 1 HALF|3 1 U1|3 1 A|3 74|-102 -102|2 801|3 1 #hBEEF|-103 -103|2 802|3 1 C|-104 -104|-9 -9|"));
    // Position gives a pin its number: the entry 73 prints nothing but still counts, so VCC after
    // it is PIN 3, and the fourth entry is NODE 1. Floating ones get a question mark. In the
    // group, the range 2 to 0 and the single 7 join in one bracket as Q[2..0,7].
    EXPECT_EQ(
        text_of(whole),
        tree::tree_lines("|DATE       today|TITLE      A title |PATTERN    |REVISION   |AUTHOR     |COMPANY    |"
                         "|||MACRO  HALF  LOGIC||NODE 1 X |"
                         "|||CHIP  TOP  ZOLT610||PIN 1 A COMB IPAIR N |PIN 3 VCC |NODE 1 /Q[0] REG 3STATE OPAIR A |"
                         "|PIN ?  P 2STATE |PIN ?  Q[1] |PIN ?  Q[2] |PIN ?  Q[7] ||NODE ?  N LAT |PIN ?  GND |"
                         "|GROUP   G    Q[2..0,7]  A|GROUP   H    P|"
                         "|MACREF   HALF  U1||     A  VCC  |"
                         "|SIGNATURE  =   #hBEEF  ||COLLECTOR =   C  |"));
}

TEST(layout, of_structured_equations) {
    // Bodies of a CASE stand under their BEGIN, so the indent depends on the label: 5 + 6 columns
    // for `1  :  ` and 5 + 14 for `OTHERWISE  :  `. IF and FOR bodies are indented by a fixed five
    // instead. An OTHERWISE without statements still gets its BEGIN and END.
    EXPECT_EQ(text_of_parts("3 65|3 301|"
                            "3 40|4 16|5 1 A|5 24|6 1 B|6 602|7 1 01|4 83|5 10|6 18|7 612|8 1 Q|6 601|7 1 R|"
                            "4 83|5 24|6 48|7 1 Q|6 75|3 300|"
                            "3 35|4 36|5 1 A|5 1 B|4 83|5 4 1|5 83|6 24|7 1 Q|7 74|5 350|5 83|"
                            "3 41|4 10|5 1 I|5 30|6 4 0|6 4 3|4 83|5 700|6 612|7 1 Q|8 1 I|6 1 A|-5 -5|"),
              tree::tree_lines("|EQUATIONS||||"
                               "|     MINIMIZE_OFF |"
                               "     IF  (A +  (B  =  #b01))  THEN|"
                               "     BEGIN|"
                               "          /Q.T  :=  {  R  }|"
                               "     END|"
                               "     ELSE|"
                               "     BEGIN|"
                               "          Q.SETF  =  GND|"
                               "     END|"
                               "|     MINIMIZE_ON |"
                               "|     CASE  (A,B)  |"
                               "     BEGIN||"
                               "     1  :  BEGIN|"
                               "           Q  =  VCC|"
                               "           END||"
                               "     OTHERWISE  :  BEGIN|"
                               "                   END||"
                               "     END|"
                               "     FOR  I  :=  0  TO  3  DO|"
                               "     BEGIN|"
                               "          Q[I].T  *=  A|"
                               "     END|"));
}

TEST(layout, of_a_sum_in_an_index) {
    EXPECT_EQ(text_of_parts("3 65|3 41|4 10|5 1 I|5 30|6 4 0|6 4 1|4 83|5 41|6 10|7 1 J|7 30|8 4 0|8 4 1|6 83|"
                            "7 24|8 50|9 1 R|10 16|11 1 I|11 1 J|8 1 V|9 16|10 1 I|10 4 1|-5 -5|"),
              tree::tree_lines("|EQUATIONS||||"
                               "     FOR  I  :=  0  TO  1  DO|"
                               "     BEGIN|"
                               "          FOR  J  :=  0  TO  1  DO|"
                               "          BEGIN|"
                               "               R[I +  J].CLKF  =  V[I +  (1)]|"
                               "          END|"
                               "     END|"));
}

TEST(layout, of_a_state_machine) {
    // Names under tokens 2 and 3 print just like those under 1, but only the latter get declared.
    // Statements here begin with a line break and do not end with one, so the last line has none.
    // In the conditions a sum takes a line per term, with the plus under the equals sign.
    EXPECT_EQ(text_of_parts("2 81|3 2 M|4 1 A|2 92|2 50|3 1 CLK|2 702|3 2 S|4 4 1|4 1 A|4 18|5 1 B|"
                            "2 24|3 2 T|3 17|4 1 A|4 1 B|"
                            "2 10|3 2 T|3 16|4 27|5 3 C|5 2 T|4 28|5 27|6 74|6 2 U|5 2 V|"
                            "2 24|3 54|4 704|3 28|4 27|5 77|5 1 A|4 1 B|"
                            "2 10|3 54|4 2 T|3 1 A|"
                            "2 82|2 24|3 3 C|3 16|4 1 A|4 1 B|-4 -4|"),
              tree::tree_lines("||STATE  :  M|| A |"
                               "|     MOORE_MACHINE"
                               "|     CLKF  =  CLK  "
                               "|     RECOVER  S[1] A /B  "
                               "|     T  =  A * B"
                               "|     T  :=  C  ->  T  +VCC  ->  U  +->  V"
                               "|     START_UP.OUTF=  POWER_UP  ->  A  +->  B"
                               "|     T.OUTF:=A"
                               "||CONDITIONS|"
                               "|          C  =  A "
                               "|             +  B"));
}

TEST(layout, of_a_simulation) {
    // Token 40, an IF, prints differently here than among equations: the condition has no
    // parentheses around it, and BEGIN stays on the line of THEN or ELSE.
    EXPECT_EQ(text_of_parts("4 71|4 48|5 18|6 1 A|5 26|6 1 B|4 433|5 351|6 1 A|"
                            "4 40|5 16|6 1 A|6 1 B|5 83|6 433|7 1 A|5 83|"
                            "6 43|7 20|8 4 1|8 4 2|7 83|8 42|-6 -6|"),
              tree::tree_lines("||SIMULATION||"
                               "     SETF  /A  %B|"
                               "     TESTF  ^A|"
                               "     IF  A +  B  THEN  BEGIN|"
                               "          TEST  A|"
                               "     END|"
                               "     ELSE      BEGIN|"
                               "          WHILE  1  <  2  DO  BEGIN|"
                               "               CLOCKF|"
                               "          END|"
                               "     END|"));
}

} // namespace
} // namespace zolt::tre2src
