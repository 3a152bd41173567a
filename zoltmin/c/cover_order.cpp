/*
 * Sorts cubes by a 16-bit key and copies them out in that order. `rank_by` computes the keys and
 * sorts with `ranks_before`, and `cover_from_ranks` turns the ranks back into a cover. The ranks
 * view the family's own sets, so it must outlive them.
 */
#include "zoltmin/c/cover_order.hpp"

#include "zoltmin/c/cube_ops.hpp"

#include <numeric>

namespace zolt::engine {

namespace {

template <class Key>
std::vector<ranked_set> rank_by(const set_array& family, sort_order order, Key key_of) {
    std::vector<ranked_set> ranks;
    ranks.reserve(family.size());
    // The key is cut before sorting, so a weight of 65540 ranks as 4.
    for (int i = 0; i < family.size(); ++i)
        ranks.push_back({static_cast<std::uint16_t>(key_of(family[i])), i, family[i]});
    std::sort(ranks.begin(), ranks.end(),
              [order](const ranked_set& a, const ranked_set& b) { return ranks_before(a, b, order); });
    return ranks;
}

} // namespace

bool ranks_before(const ranked_set& a, const ranked_set& b, sort_order order) {
    const std::strong_ordering relation = a.key != b.key ? a.key <=> b.key : a.set <=> b.set;
    // Equal sets must leave here: in descending order the test below would put each before the
    // other, which `std::sort` does not allow. The index keeps them in their old order in both
    // directions.
    if (std::is_eq(relation))
        return a.index < b.index;
    return std::is_lt(relation) == (order == sort_order::ascending);
}

std::vector<ranked_set> rank_by_size(const set_array& family, sort_order order) {
    return rank_by(family, order, set_count);
}

set_array cover_from_ranks(const set_array& family, const std::vector<ranked_set>& ranks) {
    set_array result(family.bits_per_set(), std::ssize(ranks));
    for (const ranked_set& rank : ranks)
        result.add(rank.set, family.flags(rank.index));
    return result;
}

// The last word counts most. Setting the mask's bits in both words makes them equal there, so they
// cannot decide the result.
std::strong_ordering compare_ignoring_mask(set_view a, set_view b, set_view mask) {
    for (int i = a.word_count() - 1; i >= 0; --i)
        if (((a[i] ^ b[i]) & ~mask[i]) != 0)
            return (a[i] | mask[i]) <=> (b[i] | mask[i]);
    return std::strong_ordering::equal;
}

std::vector<int> order_ignoring_mask(const set_array& family, set_view mask) {
    std::vector<int> order(family.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const std::strong_ordering relation = compare_ignoring_mask(family[a], family[b], mask);
        return std::is_eq(relation) ? a < b : std::is_gt(relation);
    });
    return order;
}

set_array cover_sort_words(const set_array& family) {
    // With the same key for all, the content alone decides.
    return cover_from_ranks(family, rank_by(family, sort_order::descending, [](set_view) { return 0; }));
}

cover cover_sort_by_weight(const cover& cubes, sort_order order) {
    const std::vector<int> counts = set_array_column_counts(cubes);
    const auto weight_of = [&](set_view cube) {
        int weight = 0;
        // Each part adds the number of cubes that hold it, this one included. A cube with two
        // parts held by 3 cubes and 1 cube weighs 4.
        for_each_element(cube, [&](int part) { weight += counts[part]; });
        return weight;
    };
    return cover_from_ranks(cubes, rank_by(cubes, order, weight_of));
}

cover cover_sort_for_reduce(const cube_layout& layout, const cover& cubes) {
    if (cubes.empty())
        return cubes;
    set_view largest = cubes[0];
    for (const set_view cube : cubes)
        if (set_count(cube) > set_count(largest))
            largest = cube;

    constexpr int size_levels = 128;
    const auto nearness_then_size = [&](set_view cube) {
        const int nearness = layout.num_vars() - cube_distance(layout, largest, cube);
        // The size is capped at 127 so that it cannot outweigh a step in nearness. Among 10
        // variables, distance 2 and size 200 give 8 * 128 + 127 = 1151, which ranks below distance
        // 1 and size 5 with 1157.
        return nearness * size_levels + std::min(set_count(cube), size_levels - 1);
    };
    return cover_from_ranks(cubes, rank_by(cubes, sort_order::descending, nearness_then_size));
}

cover cover_shuffle(cover cubes) {
    constexpr int scatter = 997;
    // The remainder is below `i`, so each swap stays in range; stopping at 1 avoids a remainder by
    // zero.
    for (int i = cubes.size() - 1; i > 0; --i)
        cubes.swap_sets(i, scatter % i);
    return cubes;
}

} // namespace zolt::engine
