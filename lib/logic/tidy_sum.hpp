// Joins two sums of products, and tidies them pair by pair on the way. This is no minimisation, but it is cheap, and
// it keeps the sums that are built from an expression from growing needlessly.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <vector>

namespace zolt::logic {

/// The expander and the minimiser pack their terms differently. A set of variables is one bit for each.
template <typename Term>
concept product = requires(const Term a, const Term b, std::uint64_t variables) {
    { (a & b).conflicts() } -> std::same_as<std::uint64_t>; // the variables that have both literals
    { a.without(variables) } -> std::same_as<Term>;
    { a.implies(b) } -> std::same_as<bool>;
};

enum class absorbed { neither, first, second };

/// Simplifies the sum of two terms: A + A*B = A, A*B + A*/B = A, and A + /A*B = A + B. Either term may lose a literal.
template <product Term>
absorbed merge_terms(Term& x, Term& y) {
    const auto opposed = (x & y).conflicts();
    if (opposed == 0)
        return y.implies(x) ? absorbed::second : x.implies(y) ? absorbed::first : absorbed::neither;
    if (!std::has_single_bit(opposed))
        return absorbed::neither;

    const auto wide_x = x.without(opposed);
    const auto wide_y = y.without(opposed);
    if (wide_x.implies(wide_y)) {
        x = wide_x;
        return wide_x == wide_y ? absorbed::second : absorbed::neither;
    }
    if (wide_y.implies(wide_x))
        y = wide_y;
    return absorbed::neither;
}

/// Merges `x` with each term of `others`, and tells whether it is still needed. Once absorbed it must take no further
/// part: what it absorbed in turn would be lost with it.
template <product Term>
bool survives_merging(Term& x, std::vector<Term>& others) {
    for (auto y = others.begin(); y != others.end();) {
        const auto outcome = merge_terms(x, *y);
        if (outcome == absorbed::first)
            return false;
        y = outcome == absorbed::second ? others.erase(y) : y + 1;
    }
    return true;
}

/// What remains of `a`, followed by what remains of `b`.
template <product Term>
std::vector<Term> tidy_sum(const std::vector<Term>& a, std::vector<Term> b) {
    std::vector<Term> kept;
    for (Term x : a)
        if (survives_merging(x, b))
            kept.push_back(x);
    b.insert(b.begin(), kept.begin(), kept.end());
    return b;
}

} // namespace zolt::logic
