// Whether a list of cubes covers its whole space. This is the containment test of the engine: a cover holds a cube
// when its cofactor against that cube is a tautology.
//
// A unate list is a tautology only if one cube fills the space, and cubes that restrict a unate variable never help.
// What is left after dropping them is split, and the first half that fails ends the search.
#pragma once

#include "zoltmin/c/cube_list.hpp"
#include "zoltmin/c/trace.hpp"

namespace zolt::engine {

bool tautology(cube_list list, const tracer& trace = {});

/// Whether the cubes of the list cover `cube`, which does not count if it is a member itself. A void cube is covered.
bool cube_covered_by_list(const cube_list& list, set_view cube, const tracer& trace = {});

/// Drops the cubes that restrict a unate variable, and traces it.
void unate_reduction(cube_list& list, const column_counts& counts, const tracer& trace);

} // namespace zolt::engine
