/*
 * Builds the operations on sums from two steps: restricting a sum to one term, and joining sums
 * with a size check. XOR and XNOR are put together from AND, OR and the complement.
 */
#include "expander/cover.hpp"

#include "lib/logic/tidy_sum.hpp"

#include <algorithm>
#include <utility>

namespace zolt::expander {
namespace {

void check_size(const cover& terms) {
    if (terms.size() > most_terms)
        throw too_many_terms();
}

} // namespace

cover sop_or(const cover& a, cover b) {
    auto sum = logic::tidy_sum(a, std::move(b));
    check_size(sum);
    return sum;
}

cover sop_and(const cover& a, const cover& b) {
    cover product;
    for (const cube term : a) {
        // Distributes one term over b. For the term x and b = /x + y, the product x * /x is void
        // and drops out, which leaves x * y. If a is empty, the product stays empty, which is
        // false.
        auto row = restricted(b, term);
        std::ranges::reverse(row);
        product = sop_or(product, std::move(row));
    }
    return product;
}

cover sop_xor(const cover& a, const cover& b) {
    return sop_or(sop_and(sop_not(a), b), sop_and(sop_not(b), a));
}

cover sop_xnor(const cover& a, const cover& b) {
    return sop_or(sop_and(a, b), sop_and(sop_not(a), sop_not(b)));
}

void append(cover& sum, const cover& more) {
    sum.insert(sum.end(), more.begin(), more.end());
    check_size(sum);
}

cover restricted(const cover& terms, cube within) {
    cover result;
    // Void products are skipped because a cover must not hold any.
    for (const cube term : terms)
        if (!(term & within).is_void())
            result.push_back(term & within);
    return result;
}

bool intersect(const cover& a, const cover& b) {
    return std::ranges::any_of(a, [&](cube first) {
        return std::ranges::any_of(b, [first](cube second) { return !(first & second).is_void(); });
    });
}

} // namespace zolt::expander
