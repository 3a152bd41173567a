// Builds each signal's macrocell from the kinds of its equations, and connects it:
//
//     equations -> register or latch -> inverter -> output enable -> observation multiplexers -> pin -> readers
//
// Each stage is there only when an equation or the polarity calls for it.
#pragma once

#include "simulator/network/circuit.hpp"

namespace zolt::simulator {

void wire_network(circuit& model, support::reporter& log);

} // namespace zolt::simulator
