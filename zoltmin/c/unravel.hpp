// Splitting cubes so that each holds a single value of some multiple-valued variables, for instance a single output.
#pragma once

#include "zoltmin/c/cube_layout.hpp"
#include "zoltmin/c/set_array.hpp"

namespace zolt::engine {

/// One cube for each choice of a part in those of `vars` where the cube has several, the last varying fastest.
cover unravel(const cover& cubes, std::span<const variable> vars);

/// The number of cubes that `unravel` makes of one. Counting stops once it is above `limit`.
std::int64_t unravelled_count(set_view cube, std::span<const variable> vars, int limit);

} // namespace zolt::engine
