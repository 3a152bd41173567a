// The main loop. EXPAND makes every cube prime and IRREDUNDANT drops those not needed, which gives a local minimum.
// REDUCE then shrinks the cubes, so that the next EXPAND can grow them another way, and the three repeat for as long as
// cubes go. LAST GASP is a costlier try at leaving the minimum; if it gains anything, the loop starts again.
#pragma once

#include "zoltmin/c/minimizer.hpp"

namespace zolt::engine {

/// A small cover that holds `on` and stays within `on` and `dc`, with no more cubes than `on`. `off` must be all other
/// points. Throws `cover_too_large`, and `engine_failure` when `on` and `off` meet.
cover minimize_cover(minimizer& run, const cube_layout& layout, const cover& on, const cover& dc, const cover& off);

} // namespace zolt::engine
