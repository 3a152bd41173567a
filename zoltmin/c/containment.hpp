// Tidying a cover: dropping duplicates and cubes that lie inside another one. A set can lie only inside a larger set,
// so after sorting by size each is compared with just the larger ones that were kept.
//
// A cover is called tidy when it has neither, and is in the order that `cover_remove_contained` gives it.
#pragma once

#include "zoltmin/c/cube_layout.hpp"
#include "zoltmin/c/set_array.hpp"

namespace zolt::engine {

/// The maximal sets, largest first.
set_array cover_remove_contained(const set_array& family);

/// The minimal sets, smallest first.
set_array cover_remove_containing(const set_array& family);

/// Each set once, largest first.
set_array cover_remove_duplicates(const set_array& family);

/// The maximal sets of two families. Quickest when both are tidy, and then the result is too.
set_array cover_union(const set_array& a, const set_array& b);

/// Sets that are equal outside the mask become one, their union.
set_array cover_merge_distance_one(const set_array& family, set_view mask);
cover merge_across_var(const cube_layout& layout, const cover& cubes, int var);

/// Collects the results of a pairwise product, most of which are usually contained in others. They are tidied in
/// batches, so that what is stored stays near the size of the result.
class maximal_sets {
public:
    explicit maximal_sets(int bits) : maximal_sets(set_array(bits)) {}
    explicit maximal_sets(set_array tidy_start);

    void add(set_view set);

    /// The tidy family of everything added.
    set_array finish();

private:
    void merge_batch();

    set_array merged_;
    set_array batch_;
};

} // namespace zolt::engine
