/*
 * Filters set families by containment, working on ranks sorted by size rather than on the sets
 * themselves. The ranks hold views into the family they came from, so that family must stay alive
 * and unchanged until `cover_from_ranks` or `cover_union` has copied the survivors. `maximal_sets`
 * builds on both: it tidies each batch and unites it with what it has so far.
 */
#include "zoltmin/c/containment.hpp"

#include "zoltmin/c/cover_order.hpp"

namespace zolt::engine {

namespace {

constexpr int batch_size = 500;

using ranks = std::vector<ranked_set>;

// Equal sets have equal keys and are then ordered by content, so they are neighbours and
// `std::unique` finds them all. The one with the lowest index survives, and with it its flags.
ranks distinct_by_size(const set_array& family, sort_order order) {
    ranks sets = rank_by_size(family, order);
    const auto same = [](const ranked_set& a, const ranked_set& b) { return a.set == b.set; };
    sets.erase(std::unique(sets.begin(), sets.end(), same), sets.end());
    return sets;
}

/// Keeps each set unless an earlier one of another size, already kept, supersedes it.
template <class Supersedes>
set_array extreme_sets(const set_array& family, sort_order order, Supersedes supersedes) {
    ranks kept;
    kept.reserve(family.size());
    // The number of kept sets whose size differs from that of `next`. Distinct sets of one size
    // cannot contain each other, so those are not compared: with sizes 5, 5, 4 kept, another set
    // of size 4 is tested against the first two.
    std::ptrdiff_t of_other_size = 0;
    for (const ranked_set& next : distinct_by_size(family, order)) {
        if (!kept.empty() && kept.back().key != next.key)
            of_other_size = std::ssize(kept);
        if (std::none_of(kept.begin(), kept.begin() + of_other_size,
                         [&](const ranked_set& earlier) { return supersedes(earlier.set, next.set); }))
            kept.push_back(next);
    }
    return cover_from_ranks(family, kept);
}

// Needs the ranks in descending order, as it stops at the first set that is not larger. An equal
// set does not count as larger, so `cover_union` has to drop duplicates separately.
bool inside_a_larger_set(const ranked_set& candidate, const ranks& largest_first) {
    for (const ranked_set& other : largest_first) {
        if (other.key <= candidate.key)
            break;
        if (setp_subset(candidate.set, other.set))
            return true;
    }
    return false;
}

} // namespace

set_array cover_remove_contained(const set_array& family) {
    return extreme_sets(family, sort_order::descending,
                        [](set_view earlier, set_view next) { return setp_subset(next, earlier); });
}

set_array cover_remove_containing(const set_array& family) {
    return extreme_sets(family, sort_order::ascending,
                        [](set_view earlier, set_view next) { return setp_subset(earlier, next); });
}

set_array cover_remove_duplicates(const set_array& family) {
    return cover_from_ranks(family, distinct_by_size(family, sort_order::descending));
}

set_array cover_union(const set_array& a, const set_array& b) {
    if (a.bits_per_set() != b.bits_per_set())
        throw width_mismatch();
    ranks from_a = distinct_by_size(a, sort_order::descending);
    ranks from_b = distinct_by_size(b, sort_order::descending);
    // With tidy families it does no harm that `from_b` is compared with a shortened `from_a`: a
    // set dropped here lies in a larger one of `b`, and no other set of `b` can lie in that.
    std::erase_if(from_a, [&](const ranked_set& set) { return inside_a_larger_set(set, from_b); });
    std::erase_if(from_b, [&](const ranked_set& set) { return inside_a_larger_set(set, from_a); });

    ranks both;
    std::set_union(from_a.begin(), from_a.end(), from_b.begin(), from_b.end(), std::back_inserter(both),
                   [](const ranked_set& x, const ranked_set& y) {
                       // The indices belong to different families. Without the first test, equal
                       // sets would be ordered by index and both would be kept.
                       return x.set != y.set && ranks_before(x, y, sort_order::descending);
                   });
    set_array result(a.bits_per_set(), std::ssize(both));
    // `rank.index` counts within the set's own family. For a set found in both, `std::set_union`
    // copies the rank from `a`.
    for (const ranked_set& rank : both)
        result.add(rank.set, (a.index_of(rank.set) ? a : b).flags(rank.index));
    return result;
}

set_array cover_merge_distance_one(const set_array& family, set_view mask) {
    set_array merged(family.bits_per_set(), family.size());
    // This order puts sets that agree outside the mask side by side, so comparing with the last
    // merged one is enough. A union changes bits inside the mask only: with mask 0011, 1101 and
    // 1110 become 1111, which still matches the next of its group.
    for (const int index : order_ignoring_mask(family, mask)) {
        const int last = merged.size() - 1;
        if (last >= 0 && std::is_eq(compare_ignoring_mask(merged[last], family[index], mask)))
            merged.replace(last, merged[last] | family[index]);
        else
            merged.add(family[index], family.flags(index));
    }
    return merged;
}

cover merge_across_var(const cube_layout& layout, const cover& cubes, int var) {
    return cover_merge_distance_one(cubes, layout.var(var).mask);
}

maximal_sets::maximal_sets(set_array tidy_start)
    : merged_(std::move(tidy_start)), batch_(merged_.bits_per_set(), batch_size) {}

void maximal_sets::add(set_view set) {
    batch_.add(set);
    if (batch_.size() == batch_size)
        merge_batch();
}

// Merges the last, partly filled batch and then moves the result out, so the collector is spent
// afterwards.
set_array maximal_sets::finish() {
    merge_batch();
    return std::move(merged_);
}

// Both operands of the union are tidy, which keeps `merged_` tidy from batch to batch.
void maximal_sets::merge_batch() {
    set_array tidy = cover_remove_contained(batch_);
    merged_ = merged_.empty() ? std::move(tidy) : cover_union(merged_, tidy);
    batch_.keep_only(std::vector<bool>(batch_.size(), false));
}

} // namespace zolt::engine
