// The two ways to divide a cube list that has no direct answer: into the halves of one variable, or into components
// that have no variable in common.
#pragma once

#include "zoltmin/c/cube_list.hpp"
#include "zoltmin/c/trace.hpp"

namespace zolt::engine {

/// Two cubes that share the free parts of one variable between them and are full in all others.
struct binate_split {
    int var;
    bit_set left;
    bit_set right;
};

binate_split binate_split_select(const cube_list& list, const column_counts& counts, const tracer& trace,
                                 trace_bit topic);

/// Looks for components only when even the best variable appears in under half of the cubes: otherwise there seldom
/// are any, and a split on that variable does well.
std::optional<std::pair<cube_list, cube_list>> split_into_components(const cube_list& list, const column_counts& counts,
                                                                     const tracer& trace, trace_bit topic);

} // namespace zolt::engine
