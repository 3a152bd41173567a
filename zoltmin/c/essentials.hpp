// Essential primes: those with a point that no other prime covers. They are in every cover of primes, so the loop can
// treat them as don't-cares and work on fewer cubes.
//
// The other primes need not be known. Whatever they cover of a prime, the consensus of that prime with its neighbours
// in the cover covers too.
#pragma once

#include "zoltmin/c/cube_layout.hpp"
#include "zoltmin/c/set_array.hpp"
#include "zoltmin/c/trace.hpp"

namespace zolt::engine {

/// Moves the essential primes from `cubes` to `dc`, and gives them. `cubes` must come from EXPAND and IRREDUNDANT,
/// whose flags rule most cubes out.
cover essential_primes(const cube_layout& layout, cover& cubes, cover& dc, const tracer& trace = {});

/// `index` is that of a prime in `cubes`.
bool prime_is_essential(const cube_layout& layout, const cover& cubes, const cover& dc, int index,
                        const tracer& trace = {});

} // namespace zolt::engine
