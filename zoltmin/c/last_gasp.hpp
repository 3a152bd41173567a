// LAST GASP, for a cover that REDUCE and EXPAND no longer improve.
//
// Every cube is reduced against all the others as they stand, so that each is as small as it can ever be. Together
// they are no longer a cover, but a prime that holds two of them may replace both. Such primes are added to the old
// cover, and IRREDUNDANT chooses.
#pragma once

#include "zoltmin/c/minimizer.hpp"

namespace zolt::engine {

/// `cubes` must be an irredundant cover of primes. The result may cost more than they do.
cover gasp_step(minimizer& run, const cube_layout& layout, cover cubes, const cover& dc, const cover& off);

/// Each cube reduced against all the others as they stand. A cube that cannot shrink keeps its flags: still prime, it
/// is no target for the others, since its own points lie outside them. Throws `engine_failure` for a cube that the
/// others cover.
cover reduce_gasp(const cube_layout& layout, const cover& cubes, const cover& dc, const tracer& trace = {});

/// The same, but it adds every prime that holds a reduced cube.
cover gasp_step_all_primes(minimizer& run, const cube_layout& layout, cover cubes, const cover& dc, const cover& off);

} // namespace zolt::engine
