// The complement of a cover. A list with a direct answer gets it at once: no cubes, one cube, a cube that fills the
// space, literals common to all cubes, one variable, or only unate variables. Any other is split on its most binate
// variable, and the complements of the halves are merged.
#pragma once

#include "zoltmin/c/cube_list.hpp"
#include "zoltmin/c/trace.hpp"

namespace zolt::engine {

/// A cover of the points that no cube of the list covers, as in `complement(cube_list(layout, on, dc))`. It is neither
/// minimal nor tidy. Throws `cover_too_large`.
cover complement(cube_list list, const tracer& trace = {});

/// De Morgan's rule: one cube for each variable that `cube` restricts.
cover cube_complement(const cube_layout& layout, set_view cube);

/// The cover that holds just `cube`.
cover cover_of_cube(const cube_layout& layout, set_view cube);

} // namespace zolt::engine
