// The equations say only what the designer wrote. The device adds behaviour of its own: clocks and enables from
// dedicated pins, input registers, shared set and reset terms, and a state to power up in. The rules of its profile
// add these as further equations before anything is wired, so the rest of the simulator treats them like any other.
#pragma once

#include "simulator/network/circuit.hpp"

namespace zolt::simulator {

void apply_device_rules(circuit& model, support::reporter& log);

/// The value with which each storage element starts. The network must be wired.
std::vector<std::pair<node*, logic>> power_up_values(const circuit& model);

} // namespace zolt::simulator
