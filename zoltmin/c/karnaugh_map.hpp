// A cover as its single points, and drawn as Karnaugh maps.
#pragma once

#include "zoltmin/c/cube_layout.hpp"
#include "zoltmin/c/set_array.hpp"

#include <ostream>

namespace zolt::engine {

/// The points of the cover. A point's number has the values of the variables as its digits, variable 0 the lowest.
/// Throws `engine_failure` when there are too many to list.
bit_set cover_minterms(const cube_layout& layout, const cover& cubes);

/// For each output, one map of 16 by 16 for every 256 combinations of the inputs, which must all be binary.
void cover_map_print(std::ostream& out, const cube_layout& layout, const cover& cubes);

} // namespace zolt::engine
