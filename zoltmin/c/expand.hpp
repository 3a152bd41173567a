// EXPAND grows each cube of a cover until it can grow no further without meeting the off-set, steering it so that it
// swallows other cubes, which are then dropped. The cubes least likely to be swallowed themselves go first.
#pragma once

#include "zoltmin/c/minimizer.hpp"

namespace zolt::engine {

enum class raising { all_parts, inputs_only };

/// Cubes flagged prime are neither grown nor swallowed. Void cubes are dropped.
cover expand(const minimizer& run, const cube_layout& layout, cover cubes, const cover& off,
             raising which = raising::all_parts);

/// The cubes flagged prime, and for each other one every prime that holds it.
cover cover_all_primes(const cube_layout& layout, const cover& cubes, const cover& off, const tracer& trace = {});

} // namespace zolt::engine
