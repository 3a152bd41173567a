// The table of a random state machine.
#pragma once

#include "tests/chain/random_logic.hpp"

namespace zolt::chain {

/// Fills in the transitions, outputs and defaults of a machine that has its states and its output signals.
void fill_machine(machine& table, const std::vector<signal>& signals, random_logic& logic, dice& random);

} // namespace zolt::chain
