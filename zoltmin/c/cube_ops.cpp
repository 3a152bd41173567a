/*
 * Compares and combines cubes, taking the binary variables a word at a time and the multivalued
 * ones singly. The word helpers leave one marker bit for each binary variable that qualifies, and
 * the functions here count, widen or locate those markers. A multivalued variable is tested
 * through its mask instead, and both results flow into the same answer.
 */
#include "zoltmin/c/cube_ops.hpp"

namespace zolt::engine {

int cube_distance(const cube_layout& layout, set_view a, set_view b) {
    const set_view zero_parts = layout.zero_parts();
    int distance = 0;
    for (int i = 0; i < zero_parts.word_count(); ++i)
        distance += std::popcount(vars_without_parts(a[i] & b[i], zero_parts[i]));
    for (const variable& var : layout.multivalued_vars())
        if (conflict_in(var, a, b))
            ++distance;
    return distance;
}

void cube_force_lower(const cube_layout& layout, bit_set& lowered, set_view a, set_view b) {
    const set_view zero_parts = layout.zero_parts();
    for (int i = 0; i < zero_parts.word_count(); ++i) {
        const word conflicts = vars_without_parts(a[i] & b[i], zero_parts[i]);
        // The marker sits on the lower of the variable's two bits, and the shift widens it to
        // both. For a = 10 and b = 01 the marker is 01 and the mask 11, so the 10 of `a` is added.
        lowered[i] |= a[i] & (conflicts | conflicts << 1);
    }
    for (const variable& var : layout.multivalued_vars())
        if (conflict_in(var, a, b))
            lowered |= a & var.mask;
}

bit_set cube_consensus(const cube_layout& layout, set_view a, set_view b) {
    // The intersection is empty in a conflicting variable, so each cube has to add its own parts
    // there, hence the two calls with the arguments swapped.
    bit_set consensus = a & b;
    cube_force_lower(layout, consensus, a, b);
    cube_force_lower(layout, consensus, b, a);
    return consensus;
}

// An empty result means either that no variable is restricted or that several are.
std::optional<int> cube_single_active_var(const cube_layout& layout, set_view cube) {
    const set_view zero_parts = layout.zero_parts();
    std::optional<int> found;
    for (int i = 0; i < zero_parts.word_count(); ++i) {
        const word active = vars_not_full(cube[i], zero_parts[i]);
        if (active == 0)
            continue;
        if (found || (active & (active - 1)) != 0)
            return std::nullopt;
        // A binary variable takes two bits, so a marker at bit 6 of word 0 gives variable 3.
        found = (i * word_bits + std::countr_zero(active)) / 2;
    }
    for (int v = layout.num_binary_vars(); v < layout.num_vars(); ++v) {
        if (setp_subset(layout.var(v).mask, cube))
            continue;
        if (found)
            return std::nullopt;
        found = v;
    }
    return found;
}

bool cubes_share_active_var(const cube_layout& layout, set_view a, set_view b, set_view cofactor) {
    const set_view zero_parts = layout.zero_parts();
    for (int i = 0; i < zero_parts.word_count(); ++i)
        if ((vars_not_full(a[i] | cofactor[i], zero_parts[i]) & vars_not_full(b[i] | cofactor[i], zero_parts[i])) != 0)
            return true;
    for (const variable& var : layout.multivalued_vars()) {
        const bit_set free_parts = var.mask - cofactor;
        // Each cube must lack some free part, but it need not be the same part.
        if (!setp_subset(free_parts, a) && !setp_subset(free_parts, b))
            return true;
    }
    return false;
}

} // namespace zolt::engine
