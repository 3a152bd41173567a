// The complement of a sum of products, by divide and conquer: /F = x * /F(x=1) + /x * /F(x=0).
//
// Literals that all terms share are taken out first, since De Morgan's law complements them at once. Otherwise the sum
// is split on the variable that most terms test both ways, which leaves the smallest halves. The order of the
// resulting terms reaches the design tree and steers the minimiser, so every choice here is fixed, ties included.

#include "expander/cover.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <numeric>

namespace zolt::expander {
namespace {

cover de_morgan(cube term) {
    cover sum;
    for (std::size_t position = 0; position < cube::width; ++position)
        if (is_level(term[position]))
            sum.push_back(cube().with(position, opposite(term[position])));
    return sum;
}

/// The sum as it is where `given` holds, without the variables that `given` fixes.
cover cofactor(const cover& terms, cube given) {
    auto result = restricted(terms, given);
    for (cube& term : result)
        term = term.without(given.tested_fields());
    return result;
}

struct literal_counts {
    std::size_t low = 0;
    std::size_t high = 0;
};

std::size_t splitting_variable(const cover& terms) {
    std::array<literal_counts, cube::width> counts{};
    for (const cube term : terms) {
        for (std::size_t position = 0; position < cube::width; ++position) {
            counts[position].low += term[position] == field::low;
            counts[position].high += term[position] == field::high;
        }
    }
    const auto tested_both_ways = [](literal_counts count) { return count.low != 0 && count.high != 0; };
    const bool binate = std::ranges::any_of(counts, tested_both_ways);
    const cube widest = std::ranges::min(terms, {}, [](cube term) { return std::popcount(term.tested_fields()); });

    std::array<std::size_t, cube::width> weights{};
    for (std::size_t position = 0; position < cube::width; ++position)
        if (binate ? tested_both_ways(counts[position]) : is_level(widest[position]))
            weights[position] = counts[position].low + counts[position].high;
    return static_cast<std::size_t>(std::ranges::max_element(weights) - weights.begin());
}

/// Moves the terms of `lows` that lie inside `high` to `shared`, until one contains `high`. That ends the search and
/// moves `high` itself, which the result tells.
bool share(cube high, cover& lows, cover& shared) {
    bool placed = false;
    std::size_t kept = 0;
    for (const cube low : lows) {
        const bool low_inside = !placed && low.implies(high);
        const bool high_inside = !placed && high.implies(low);
        if (low_inside || high_inside)
            shared.push_back(low & high);
        if (!low_inside)
            lows[kept++] = low;
        placed = placed || high_inside;
    }
    lows.resize(kept);
    return placed;
}

/// x * highs + /x * lows. A term that holds on both sides needs no literal of x.
cover join_halves(const cover& highs, cover lows, std::size_t x) {
    cover result;
    cover only_high;
    for (const cube high : highs)
        if (!share(high, lows, result))
            only_high.push_back(high.with(x, field::high));
    for (cube& low : lows)
        low.set(x, field::low);
    append(result, only_high);
    append(result, lows);
    return result;
}

cover complement(const cover& terms) {
    if (terms.empty())
        return {cube()};
    if (std::ranges::any_of(terms, &cube::is_universal))
        return {};
    if (terms.size() == 1)
        return de_morgan(terms.front());

    const cube common = std::accumulate(terms.begin(), terms.end(), terms.front(), std::bit_or());
    if (!common.is_universal()) {
        auto result = complement(cofactor(terms, common));
        append(result, de_morgan(common));
        return result;
    }
    const auto x = splitting_variable(terms);
    auto lows = complement(cofactor(terms, cube().with(x, field::low)));
    return join_halves(complement(cofactor(terms, cube().with(x, field::high))), std::move(lows), x);
}

} // namespace

cover sop_not(const cover& terms) {
    auto result = complement(cover(terms.rbegin(), terms.rend()));
    std::ranges::reverse(result);
    return result;
}

} // namespace zolt::expander
