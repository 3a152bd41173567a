// The orders in which the steps visit cubes. The heuristics are greedy, so the order decides which of several equally
// good covers comes out, and with it the equations that are written. Every order is therefore total: cubes with equal
// keys are ordered as numbers, and equal cubes stay as they were.
#pragma once

#include "zoltmin/c/cube_layout.hpp"
#include "zoltmin/c/set_array.hpp"

namespace zolt::engine {

enum class sort_order { ascending, descending };

/// A set of a family with its sort key. The key has 16 bits, and a larger weight wraps round.
struct ranked_set {
    std::uint16_t key;
    int index;
    set_view set;
};

bool ranks_before(const ranked_set& a, const ranked_set& b, sort_order order);

/// The sets of the family by their number of elements.
std::vector<ranked_set> rank_by_size(const set_array& family, sort_order order);

/// Copies of the ranked sets of the family, with their flags.
set_array cover_from_ranks(const set_array& family, const std::vector<ranked_set>& ranks);

/// The indices of the sets, in descending order of what they hold outside the mask.
std::vector<int> order_ignoring_mask(const set_array& family, set_view mask);
std::strong_ordering compare_ignoring_mask(set_view a, set_view b, set_view mask);

/// Descending, as numbers.
set_array cover_sort_words(const set_array& family);

/// A cube weighs the more, the more other cubes share its parts. A light cube is unlikely to be covered by another.
cover cover_sort_by_weight(const cover& cubes, sort_order order);

/// The cubes nearest to the largest one first, and among those the larger ones.
cover cover_sort_for_reduce(const cube_layout& layout, const cover& cubes);

/// A fixed permutation, to study how much a result depends on the order.
cover cover_shuffle(cover cubes);

} // namespace zolt::engine
