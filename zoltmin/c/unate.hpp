// The complement of a unate cover, without further splitting.
//
// Write each cube as the set of its literals. A point lies outside the cover when it contradicts a literal of every
// cube, so the cubes of the complement are the minimal sets of literals that meet every row, each literal inverted.
#pragma once

#include "zoltmin/c/cube_list.hpp"
#include "zoltmin/c/trace.hpp"

namespace zolt::engine {

/// `counts` are those of the list, and say that it is unate. No cube of the result lies inside another.
cover unate_complement(const cube_list& list, const column_counts& counts);

/// All minimal sets of columns that meet every row, smallest first, by branching on columns.
set_array unate_min_complement(set_array rows);

/// The same sets by multiplying the rows out, which suits many short rows. No rows give no sets.
set_array exact_mincov(const set_array& rows, const tracer& trace = {});

enum class intersections { all_maximal, largest_only };

/// The non-empty intersections of a set of `a` with a set of `b`, as a tidy family.
set_array unate_family_intersect(const set_array& a, const set_array& b, intersections wanted);

} // namespace zolt::engine
