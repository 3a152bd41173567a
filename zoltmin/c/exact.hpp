// Exact minimisation: find all primes, and choose among them as IRREDUNDANT does, but with the exact covering search.
// Both halves can take exponential time, so this is for small problems and for judging the heuristic.
#pragma once

#include "zoltmin/c/mincov.hpp"
#include "zoltmin/c/minimizer.hpp"

namespace zolt::engine {

enum class exact_goal { fewest_cubes, fewest_literals };

struct exact_options {
    exact_goal goal = exact_goal::fewest_cubes;
    strategy covering = strategy::exact; ///< the heuristic still chooses among all primes
};

/// `off` is needed only to make the result sparse, and that step is left out when it is null.
cover exact_minimization(minimizer& run, const cube_layout& layout, const cover& on, const cover& dc, const cover* off,
                         exact_options options = {});

} // namespace zolt::engine
