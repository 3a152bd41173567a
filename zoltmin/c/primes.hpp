// All prime implicants of a cover. After a split, a prime either lies in one half and is a prime of it, or straddles
// both and is the consensus of a prime of each. A unate cover already holds all of its primes.
#pragma once

#include "zoltmin/c/cube_list.hpp"
#include "zoltmin/c/trace.hpp"

namespace zolt::engine {

cover all_prime_cubes(cube_list list, const tracer& trace = {});

/// What the cubes have in common with `cube`, where that is anything.
cover cover_restrict_to_cube(const cube_layout& layout, const cover& cubes, set_view cube);

} // namespace zolt::engine
