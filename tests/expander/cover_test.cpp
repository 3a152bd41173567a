// The algebra of sums of products, against truth tables.
#include "expander/cover.hpp"
#include "expander/variables.hpp"

#include <bitset>
#include <gtest/gtest.h>
#include <random>

namespace zolt::expander {
namespace {

/// Spread over the word, so that both ends of it take part.
constexpr std::size_t positions[] = {0, 1, 7, 8, 16, 31};
using truth_table = std::bitset<1 << std::size(positions)>;

// Bit i of the row number is the value at positions[i], so row 5 sets positions 0 and 7. A term
// holds unless one of its literals contradicts the row. An empty sum holds nowhere, and a term
// without literals holds in all 64 rows.
truth_table table_of(const cover& terms) {
    truth_table table;
    for (const cube term : terms) {
        for (std::size_t row = 0; row < table.size(); ++row) {
            bool holds = true;
            for (std::size_t i = 0; i < std::size(positions); ++i)
                holds = holds && term[positions[i]] != (row >> i & 1 ? field::low : field::high);
            table[row] = table[row] || holds;
        }
    }
    return table;
}

/// Terms such as "1-0", whose letters stand for the first of `positions`.
cover cover_of(std::initializer_list<std::string_view> terms) {
    cover sum;
    for (const auto text : terms) {
        // A new term starts without literals, so a dash needs no action.
        cube& term = sum.emplace_back();
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] != '-')
                term.set(positions[i], text[i] == '1' ? field::high : field::low);
    }
    return sum;
}

// Makes 0 to 6 terms, so the empty sum takes part as well. One density from 3 to 6 applies to the
// whole sum: at 3 about two positions in three get a literal, at 6 about one in three.
cover random_cover(std::mt19937& random) {
    cover terms(random() % 7);
    const auto density = 3 + random() % 4;
    for (cube& term : terms)
        for (const auto position : positions)
            if (const auto pick = random() % density; pick < 2)
                term.set(position, pick == 0 ? field::low : field::high);
    return terms;
}

TEST(covers, every_operation_agrees_with_its_truth_table) {
    // The fixed seed gives the same sums on every run, so the traced round number is enough to
    // find a failure again.
    std::mt19937 random(1);
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        const auto a = random_cover(random);
        const auto b = random_cover(random);
        const auto in_a = table_of(a);
        const auto in_b = table_of(b);
        ASSERT_EQ(table_of(sop_or(a, b)), in_a | in_b);
        ASSERT_EQ(table_of(sop_and(a, b)), in_a & in_b);
        ASSERT_EQ(table_of(sop_xor(a, b)), in_a ^ in_b);
        ASSERT_EQ(table_of(sop_xnor(a, b)), ~(in_a ^ in_b));
        ASSERT_EQ(table_of(sop_not(a)), ~in_a);
        // The answer is only whether the two sums share a row, not which rows they share.
        ASSERT_EQ(intersect(a, b), (in_a & in_b).any());
    }
}

TEST(covers, a_term_that_is_dropped_takes_no_other_with_it) {
    // A*B + (A*/C + (/A*B + C)), grouped as the language does.
    const auto sum = sop_or(cover_of({"11-"}), sop_or(cover_of({"1-0"}), sop_or(cover_of({"01-"}), cover_of({"--1"}))));
    EXPECT_EQ(table_of(sum), table_of(cover_of({"1--", "-1-", "--1"})));
}

TEST(covers, sums_are_tidied_and_keep_their_order) {
    // These comparisons include the order of the terms. Here A + /A becomes the one term without
    // literals.
    EXPECT_EQ(sop_or(cover_of({"1"}), cover_of({"0"})), cover_of({"-"}));
    // A absorbs A*B and the second C is dropped, while the first C keeps its place before A.
    EXPECT_EQ(sop_or(cover_of({"11", "--1"}), cover_of({"1-", "--1"})), cover_of({"--1", "1-"}));
    // /A*B loses its /A, because A already covers the other half of B.
    EXPECT_EQ(sop_or(cover_of({"1-"}), cover_of({"01"})), cover_of({"1-", "-1"}));
    EXPECT_EQ(sop_and(cover_of({"1"}), cover_of({"-1", "0", "--1"})), cover_of({"1-1", "11"}));
}

TEST(covers, the_complement_has_a_fixed_form) {
    // The empty sum is false, so its complement is the term that is always true. The next line
    // goes the other way.
    EXPECT_EQ(sop_not({}), cover_of({"-"}));
    EXPECT_EQ(sop_not(cover_of({"1", "-"})), cover());
    EXPECT_EQ(sop_not(cover_of({"1-", "-1"})), cover_of({"00"}));
    EXPECT_EQ(sop_not(cover_of({"10"})), cover_of({"-1", "0-"}));
    EXPECT_EQ(sop_not(cover_of({"11-", "1-1"})), cover_of({"0--", "-00"}));
    // Both halves hold /C, which therefore needs no literal of A.
    EXPECT_EQ(sop_not(cover_of({"1-1", "0-1", "11-"})), cover_of({"0-0", "-00"}));
}

TEST(covers, a_negated_comparison_comes_back_as_its_opposite) {
    using tree::token;
    const auto compare = [](token relation) {
        return make_node(relation, tree::identifier("I"), tree::identifier("J"));
    };
    const std::pair<token, token> opposites[] = {
        {token::less, token::greater_equal}, {token::less_equal, token::greater}, {token::not_equal, token::equals}};
    for (const auto& [written, expected] : opposites) {
        // A fresh table for each pair keeps one comparison from influencing the next.
        variable_table variables;
        // I < J is entered as a low literal, that is negated, and must be read back as I >= J
        // without a negation around it.
        EXPECT_EQ(variables.expression({variables.literal(compare(written), field::low)}), compare(expected));
    }
}

} // namespace
} // namespace zolt::expander
