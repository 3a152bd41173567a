// REDUCE shrinks each cube in turn to the smallest cube around the points that it alone covers. The cover gets no
// cheaper by this, but the next EXPAND has room to grow the cubes in other directions.
//
// Those points are the complement of the rest of the cover, seen from inside the cube. Only the smallest cube
// containing that complement (the "sccc") is needed, and that is much cheaper to find than the complement itself.
#pragma once

#include "zoltmin/c/cube_list.hpp"
#include "zoltmin/c/minimizer.hpp"

namespace zolt::engine {

/// Cubes that shrink to nothing are dropped, and those that cannot shrink are flagged prime. Successive calls take
/// the cubes in two orders by turns, so that the loop does not fall back into the minimum it has just left.
cover reduce(minimizer& run, const cube_layout& layout, cover cubes, const cover& dc);

/// The smallest cube around the points of `cube` that no other cube of the list covers; the empty set if there are
/// none.
bit_set reduce_one_cube(const cube_list& list, set_view cube, const tracer& trace = {});

/// The smallest cube containing the complement of the list.
bit_set sccc(const cube_list& list, const tracer& trace = {});

} // namespace zolt::engine
