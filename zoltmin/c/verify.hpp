// Checking one cover against another. Each cube of either must be covered by the other as a whole, so two covers of one
// function agree however differently they cut it into cubes.
#pragma once

#include "zoltmin/c/pla_record.hpp"

namespace zolt::engine {

struct cover_differences {
    std::vector<bit_set> added;   ///< cubes of the new cover with a point that the old one does not allow
    std::vector<bit_set> dropped; ///< cubes of the old cover with a point that the new one misses

    bool any() const { return !added.empty() || !dropped.empty(); }
};

/// Points of `dc` may differ.
cover_differences covers_verify(const cube_layout& layout, const cover& after, const cover& before, const cover& dc);

bool covers_equivalent(const cube_layout& layout, const cover& a, const cover& b);

enum class verify_outcome { equal, different, labels_missing, sizes_differ };

struct verify_result {
    verify_outcome outcome;
    cover_differences differences; ///< in the layout of `after`
};

/// Compares the on-sets, matching columns by their labels and allowing for the don't-cares of `before`.
verify_result pla_verify(pla_record before, const pla_record& after);

/// Gives `pla` the layout and the order of columns that `model` has. Fails, and changes nothing, unless their labels
/// match one to one.
bool pla_permute_columns(pla_record& pla, const pla_record& model);

} // namespace zolt::engine
