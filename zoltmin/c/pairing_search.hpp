// Finding inputs worth pairing. The cheap way estimates what each pair would save on its own and adds the estimates
// up; the dear way minimises the problem under every pairing there is.
#pragma once

#include "zoltmin/c/minimizer.hpp"
#include "zoltmin/c/pla_record.hpp"

#include <functional>

namespace zolt::engine {

enum class pair_estimate {
    merging,   ///< the cubes that are equal but for the two inputs
    one_pass,  ///< one REDUCE, EXPAND and IRREDUNDANT
    heuristic, ///< the main loop
    exact,
};

/// Entry [i][j], for i < j, is the number of cubes that pairing the inputs i and j saves. These count from 0.
using pair_savings = std::vector<std::vector<int>>;

pair_savings pairing_cost_table(minimizer& run, const pla_record& pla, pair_estimate estimate);

struct scored_pairing {
    input_pairing pairs;
    int saving = 0;
};

/// Takes the best pair left, again and again.
scored_pairing pairing_greedy(const pair_savings& savings);

/// The first of all pairings with the greatest sum.
scored_pairing pairing_best_score(const pair_savings& savings, const tracer& trace = {});

/// Calls `action` with every pairing that leaves at most one of the inputs single.
void pairing_enumerate(int input_count, const std::function<void(const input_pairing&)>& action);

enum class pairing_trial { heuristic, exact, with_phases };

/// The paired and minimised problem with the fewest cubes; the first such one.
pla_record pairing_minimize(minimizer& run, const pla_record& pla, pairing_trial trial);

} // namespace zolt::engine
