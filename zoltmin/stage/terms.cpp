/*
 * Does the arithmetic on product terms, each held as two 64-bit masks. position_of gives signals
 * their places in an input table, literal_terms builds a term on such a place, and rebuild_terms
 * carries terms to another table. A term has meaning only beside its table, so terms of different
 * tables must be rebuilt over one before they are combined.
 */
#include "zoltmin/stage/terms.hpp"

#include <algorithm>

namespace zolt::minimiser {

// A literal can only clear bits, so A times /A ends with both bits of its position clear and is
// void.
product_term product_term::times(int position, literal value) const {
    const auto bit = std::uint64_t{1} << position;
    const bool keeps_zero = value == literal::zero || value == literal::any;
    const bool keeps_one = value == literal::one || value == literal::any;
    return {keeps_zero ? allows_zero : allows_zero & ~bit, keeps_one ? allows_one : allows_one & ~bit};
}

term_list constant_terms(bool value) {
    return term_list(value ? 1 : 0);
}

// Looks for a term without literals, so A + /A does not count as 1 here.
bool is_one(const term_list& terms) {
    return std::ranges::any_of(terms, &product_term::is_one);
}

bool is_constant(const term_list& terms) {
    return terms.empty() || is_one(terms);
}

bool are_disjoint(const term_list& a, const term_list& b) {
    return std::ranges::all_of(
        a, [&](product_term x) { return std::ranges::all_of(b, [x](product_term y) { return (x & y).is_void(); }); });
}

int term_count(const term_list& terms) {
    return std::max(1, static_cast<int>(terms.size()));
}

int input_table::position_of(int signal) {
    const auto position = static_cast<int>(std::ranges::find(signals_, signal) - signals_.begin());
    // Reached only by a new signal on a full table; one that is already among the 64 still gets
    // its position.
    if (position == max_inputs)
        throw too_many_inputs();
    if (position == size())
        signals_.push_back(signal);
    return position;
}

term_list literal_terms(input_table& inputs, int signal, bool true_literal) {
    return {product_term{}.times(inputs.position_of(signal), true_literal ? literal::one : literal::zero)};
}

// Positions are handed out as literals turn up: from a table of 7, 3, 9, a term that reads 7 and 9
// puts them at 0 and 1 of an empty table.
term_list rebuild_terms(const term_list& terms, const input_table& from, input_table& to) {
    term_list result;
    result.reserve(terms.size());
    for (const auto term : terms) {
        product_term moved;
        for (int position = 0; position < from.size(); ++position)
            if (term.at(position) != literal::any)
                moved = moved.times(to.position_of(from.signal_at(position)), term.at(position));
        result.push_back(moved);
    }
    return result;
}

} // namespace zolt::minimiser
