// Choosing the phases of outputs that share product terms, where the best phase of one depends on the others.
//
// Every output is doubled into a true and a complemented copy and the doubled problem is minimised, which shows the
// terms that each copy would share with the rest. Then one copy of each output is chosen, so as to leave the most
// terms unused.
#pragma once

#include "zoltmin/c/per_output.hpp"

namespace zolt::engine {

struct phase_strategy {
    bool skip_sparse_step = false; ///< while searching
    bool per_output = false;       ///< settle one output at a time, with a new search for each
    strategy minimization = strategy::heuristic;
};

/// Replaces the record's phase by a good one, applies it, and minimises `pla.on`.
void assign_output_phases(minimizer& run, pla_record& pla, phase_strategy how = {});

/// The problem with a complemented copy of each output from `first_output` on. The copies follow the old outputs.
pla_record output_phase_setup(const pla_record& pla, int first_output);

} // namespace zolt::engine
