/*
 * Parses small trees and checks what the library derives from them: equations with their
 * minimisation state, element names, state machines and signal numbers. first_section wraps
 * compact lines in a chip and hands back the parsed section, whose items then go to
 * equation_items, target_of or state_machine_of; signal tables are built from a parsed block
 * instead. The text passes through parse_design, so a sample has to keep the reader's rules.
 * Whether minimisation is on is state that the caller holds and passes in.
 */
#include "lib/tree/equations.hpp"
#include "lib/tree/indices.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/signal_table.hpp"
#include "lib/tree/state_machine.hpp"
#include "tests/lib/tree/sample_tree.hpp"

#include <gmock/gmock.h>

namespace zolt::tree {
namespace {

using ::testing::ElementsAre;

/// With the signals that the sections below use declared.
section first_section(const std::string& lines) {
    // parse_design refuses a name that the block does not declare, so pins A and B of tree_with
    // give way to this longer list. A new signal in a sample below has to be added here.
    const auto declared = tree_lines("2 1 A|2 1 B|2 1 C|2 1 D|2 1 E|2 1 F|2 1 X|2 1 Q[31]|2 1 ALSO|");
    auto text = tree_with(lines);
    text.replace(text.find("2 1 A\n2 1 B\n"), std::string_view("2 1 A\n2 1 B\n").size(), declared);
    return parse_design(text).top().sections.at(0);
}

/// The targets of all assignments in file order, in lower case where minimisation is off.
std::string targets_of(const std::vector<equation_item>& items) {
    std::string text;
    for (const auto& item : items) {
        if (is_assignment(item.token))
            text += item.minimize ? item.subject.text[0] : static_cast<char>(item.subject.text[0] - 'A' + 'a');
        text += targets_of(item.body) + targets_of(item.else_body);
        for (const auto& branch : item.branches)
            text += targets_of(branch.body);
    }
    return text;
}

TEST(equations, marks_hold_in_file_order_whatever_their_level) {
    const auto part = first_section("3 65|3 24|4 1 A|4 74|"
                                    "9 301|3 24|4 1 B|4 74|"
                                    "3 40|4 1 X|4 83|5 24|6 1 C|6 74|5 300|4 83|5 24|6 1 D|6 74|"
                                    "3 35|4 1 X|4 83|5 4 0|5 83|6 301|5 350|5 83|6 24|7 1 E|7 74|"
                                    "3 301|1 300|3 41|4 10|5 1 I|5 30|6 4 0|6 4 1|4 83|5 24|6 1 F|6 74|"
                                    "3 301|-5 -5|");
    // A new state begins with minimisation on, as A has no mark before it. 301 turns it off and
    // 300 on at any depth: the 300 in the first branch of the IF still holds for D in the second,
    // and the 301 in the first branch of the CASE for E in the other.
    minimize_state state;
    const auto items = equation_items(part.items, state);
    EXPECT_EQ(targets_of(items), "AbcDeF");
    EXPECT_FALSE(state.on);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[3].branches.at(1).label.token, token::otherwise);
    EXPECT_EQ(items[4].token, token::for_statement);

    section written;
    minimize_state writing;
    for (const bool minimize : {true, false, false, true})
        append_equation(written, make_node(token::equals, identifier("Q"), leaf(token::vcc)), minimize, writing);
    // Four equations and two marks: a mark is added only where the wanted state differs from the
    // one in writing, so before the second and the fourth. The last leaves writing on, the state
    // in which reading has to start.
    EXPECT_EQ(written.items.size(), 6u);
    EXPECT_EQ(targets_of(equation_items(written.items, writing)), "QqqQ");
}

TEST(indices, an_element_is_the_same_in_both_spellings) {
    // The index stands below the name as hexadecimal 1f, and 1 * 16 + 15 makes it Q[31].
    auto target = first_section("3 65|3 10|4 18|5 612|6 1 Q|7 604|8 1 1f|4 74|-5 -5|").items[0].children[0];
    const equation_target expected{"Q[31]", token::t_input, true};
    EXPECT_EQ(target_of(target), expected);
    fold_indices(target);
    EXPECT_EQ(target, target_node(expected));
    EXPECT_EQ(split_element_name("Q[31]")->index, 31u);
    EXPECT_FALSE(split_element_name("Q[I]"));
}

TEST(indices, literals_have_32_bits_and_bad_ones_have_no_value) {
    const auto radix = [](token prefix, const char* digits) { return make_node(prefix, identifier(digits)); };
    EXPECT_EQ(literal_value(radix(token::hexadecimal, "FFFFFFFF")), 0xffffffffu);
    EXPECT_EQ(literal_value(radix(token::octal, "17")), 15u);
    EXPECT_EQ(literal_value(radix(token::binary, "102")), std::nullopt);
    EXPECT_EQ(literal_value(number_node(1ull << 32)), std::nullopt);
    // Both ends are valid literals, but the range would list 4294967296 values.
    EXPECT_EQ(index_values(make_node(token::range, number_node(0), number_node(0xffffffff))), std::nullopt);
    EXPECT_EQ(element_names({token::identifier, "Q", {identifier("I")}}), std::nullopt);
}

TEST(state_machine, items_are_classified_and_their_branches_laid_out) {
    const auto machine = state_machine_of(first_section(
        "2 81|2 92|2 702|3 2 S0|"
        "2 24|3 2 S0|3 1 A|"
        "2 10|3 2 S0|3 16|4 27|5 3 C|5 2 S1|4 28|5 27|6 1 A|6 2 S2|5 2 S3|"
        "2 10|3 2 S1|3 27|4 3 C|4 2 S0|3 2 NAME|6 1 ALSO|" // a name that is not first hangs under this transition
        "2 41|3 10|4 1 I|4 30|5 4 0|5 4 1|"
        "2 24|3 54|4 2 S0|3 28|4 27|5 3 C|5 1 A|4 18|5 1 A|"
        "2 10|3 704|3 27|4 77|4 2 S1|"
        "2 10|3 54|4 704|3 27|4 77|4 1 B|"
        "2 82|2 24|3 3 C|3 1 B|-4 -4|"));
    std::vector<state_item_kind> kinds;
    for (const auto& item : machine.items)
        kinds.push_back(item.kind);
    using enum state_item_kind;
    // The loop at 2 41 gives no item, so the nine statements before 2 82 become eight.
    ASSERT_THAT(kinds, ElementsAre(clause, clause, assignment, transition, transition, output, start_up_transition,
                                   start_up_output));
    EXPECT_EQ(machine.name, "NAME");
    EXPECT_THAT(machine.further_names, ElementsAre("ALSO"));
    EXPECT_EQ(machine.items[1].tree.children.size(), 1u);
    EXPECT_EQ(machine.conditions.size(), 1u);

    EXPECT_EQ(machine.items[3].branches()[1].children[1].text, "S2");
    EXPECT_EQ(machine.items[3].default_target()->text, "S3");
    EXPECT_EQ(machine.items[4].default_target(), nullptr);
    // A transition without a default ends in an empty node, which default_target() reports as
    // nullptr.
    EXPECT_EQ(machine.items[4].tree.children.back(), node());
    EXPECT_EQ(machine.items[5].state().text, "S0");
    // The pointer leads into the item's own tree, so it must not outlive the item.
    EXPECT_EQ(machine.items[5].default_target(), &machine.items[5].tree.children[1]);
    EXPECT_EQ(machine.items[5].branches()[0].token, token::branch);
    EXPECT_EQ(machine.items[7].branches().size(), 1u);

    EXPECT_EQ(state_machine_of(first_section("2 81|-4 -4|")).name, "");
    EXPECT_EQ(state_machine_of(first_section("2 81|2 41|3 10|4 1 I|4 30|5 4 0|5 4 1|3 2 LATE|-4 -4|")).name, "LATE");
}

TEST(state_machine, takes_the_names_after_its_name_two_levels_below_it_or_one_as_before) {
    for (const auto* lines : {"2 81|3 2 M|5 1 A|5 18|6 1 B|-4 -4|", "2 81|3 2 M|4 1 A|4 18|5 1 B|-4 -4|"}) {
        const auto machine = state_machine_of(first_section(lines));
        EXPECT_EQ(machine.name, "M") << lines;
        EXPECT_THAT(machine.further_names, ElementsAre("A", "/B")) << lines;
    }
    // A number first under the name is its index, and the further names may hang below that index:
    // in the last sample 604 has the children 2, A and B, of which only the 2 is its digits.
    for (const auto* lines : {"2 81|3 2 M|4 4 2|5 1 A|5 1 B|-4 -4|", "2 81|3 2 M|4 4 2|4 1 A|4 1 B|-4 -4|",
                              "2 81|3 2 M|4 604|5 1 2|5 1 A|5 1 B|-4 -4|"}) {
        const auto machine = state_machine_of(first_section(lines));
        EXPECT_EQ(machine.name, "M[2]") << lines;
        EXPECT_THAT(machine.further_names, ElementsAre("A", "B")) << lines;
    }
}

TEST(signal_table, each_block_numbers_its_own_signals_once) {
    const auto whole = parse_design(full_tree());
    EXPECT_EQ(signal_table(whole.blocks[0]).find("A"), 2);

    const signal_table top(whole.top());
    std::vector<std::pair<std::string, signal_place>> signals;
    for (const auto& entry : top.entries())
        signals.emplace_back(entry.name, entry.place);
    using enum signal_place;
    using ::testing::Pair;
    // The chip has 3 pins, so its fourth place, Q[0], is a node. LOOSE is declared nowhere and has
    // its entry from the macro reference.
    EXPECT_THAT(signals,
                ElementsAre(Pair("A", pin), Pair("NC", pin), Pair("VCC", pin), Pair("Q[0]", signal_place::node),
                            Pair("Q[1]", floating_pin), Pair("Q[2]", floating_pin), Pair("Q[7]", floating_pin),
                            Pair("F", floating_node), Pair("LOOSE", undeclared)));
    // X belongs to the macro alone. 0 means not found, so it is no valid position either.
    EXPECT_EQ(top.find("X"), 0);
    EXPECT_THROW(top[0], std::out_of_range);
}

} // namespace
} // namespace zolt::tree
