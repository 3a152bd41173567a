// Operations on one or two cubes. Two cubes conflict in a variable when they share no part of it, and their distance
// is the number of such variables. These are the innermost loops of every step, hence the word tricks and the header.
#pragma once

#include "zoltmin/c/cube_layout.hpp"

#include <optional>

namespace zolt::engine {

/// Of the binary variables marked by `zero_parts`, those with neither part in `parts`.
constexpr word vars_without_parts(word parts, word zero_parts) {
    return ~(parts | parts >> 1) & zero_parts;
}

/// Of the binary variables marked by `zero_parts`, those that lack a part in `parts`.
constexpr word vars_not_full(word parts, word zero_parts) {
    return ~(parts & parts >> 1) & zero_parts;
}

inline bool conflict_in(const variable& var, set_view a, set_view b) {
    for (int i = var.first_word; i < var.end_word; ++i)
        if ((a[i] & b[i] & var.mask[i]) != 0)
            return false;
    return true;
}

inline bool cubes_intersect(const cube_layout& layout, set_view a, set_view b) {
    const set_view zero_parts = layout.zero_parts();
    for (int i = 0; i < zero_parts.word_count(); ++i)
        if (vars_without_parts(a[i] & b[i], zero_parts[i]) != 0)
            return false;
    for (const variable& var : layout.multivalued_vars())
        if (conflict_in(var, a, b))
            return false;
    return true;
}

/// Whether the cube has no points, because it allows no value of some variable.
inline bool cube_is_void(const cube_layout& layout, set_view cube) {
    return !cubes_intersect(layout, cube, cube);
}

/// The distance, counted no further than 2.
inline int cube_distance_capped(const cube_layout& layout, set_view a, set_view b) {
    const set_view zero_parts = layout.zero_parts();
    int distance = 0;
    for (int i = 0; i < zero_parts.word_count(); ++i) {
        const word conflicts = vars_without_parts(a[i] & b[i], zero_parts[i]);
        if (conflicts != 0 && ((conflicts & (conflicts - 1)) != 0 || ++distance > 1))
            return 2;
    }
    for (const variable& var : layout.multivalued_vars())
        if (conflict_in(var, a, b) && ++distance > 1)
            return 2;
    return distance;
}

int cube_distance(const cube_layout& layout, set_view a, set_view b);

/// Adds to `lowered` the parts that `a` holds in the variables where it conflicts with `b`.
void cube_force_lower(const cube_layout& layout, bit_set& lowered, set_view a, set_view b);

/// The union of the cubes in the variables where they conflict, and their intersection in the others.
bit_set cube_consensus(const cube_layout& layout, set_view a, set_view b);

/// The variable that the cube restricts, if it restricts exactly one.
std::optional<int> cube_single_active_var(const cube_layout& layout, set_view cube);

/// Whether some variable is restricted by both cubes, the parts of `cofactor` counting as present.
bool cubes_share_active_var(const cube_layout& layout, set_view a, set_view b, set_view cofactor);

} // namespace zolt::engine
