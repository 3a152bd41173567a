// What each signal is used for. The stimulus statements treat clocks, inputs and outputs differently.
#pragma once

#include "simulator/network/circuit.hpp"

namespace zolt::simulator {

/// Finds the clocks, and warns of clocks that are also data and of set and reset equations that are constant.
void assign_roles(circuit& model, support::reporter& log);

/// Tells inputs from outputs. The network must be wired.
void mark_directions(circuit& model);

} // namespace zolt::simulator
