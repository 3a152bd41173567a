#include "expander/cover.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace zolt::expander {
namespace {

enum class redundant { neither, first, second };

/// Tidies one pair of terms without changing their sum: A + A*B is A, A*B + A*/B is A, and A + /A*B is A + B.
redundant merge(cube& first, cube& second) {
    const auto conflicts = (first & second).void_fields();
    if (conflicts == 0)
        return first.contains(second)   ? redundant::second
               : second.contains(first) ? redundant::first
                                        : redundant::neither;
    if (!std::has_single_bit(conflicts))
        return redundant::neither;

    const cube wide_first = first.opened(conflicts);
    const cube wide_second = second.opened(conflicts);
    if (wide_second.contains(wide_first)) {
        first = wide_first;
        return wide_first == wide_second ? redundant::second : redundant::neither;
    }
    if (wide_first.contains(wide_second))
        second = wide_second;
    return redundant::neither;
}

/// Merges a term with each of `others`, and tells whether it is still needed. Once it is not, it must absorb nothing
/// more, as that would be lost with it.
bool survives(cube& term, cover& others) {
    bool needed = true;
    std::size_t kept = 0;
    for (cube other : others) {
        const auto outcome = needed ? merge(term, other) : redundant::neither;
        needed = needed && outcome != redundant::first;
        if (outcome != redundant::second)
            others[kept++] = other;
    }
    others.resize(kept);
    return needed;
}

} // namespace

void check_size(const cover& terms) {
    if (terms.size() > most_terms)
        throw too_many_terms();
}

cover sop_or(const cover& a, cover b) {
    cover sum;
    sum.reserve(a.size() + b.size());
    for (cube term : a)
        if (survives(term, b))
            sum.push_back(term);
    append(sum, b);
    return sum;
}

cover sop_and(const cover& a, const cover& b) {
    cover product;
    for (const cube term : a) {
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
