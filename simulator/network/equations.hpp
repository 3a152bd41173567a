// Turns each assignment of the design into one equation node, and sets up the Gray counter when the design uses it.
#pragma once

#include "simulator/network/circuit.hpp"

namespace zolt::simulator {

void load_equations(circuit& model, const tree::block& source, support::reporter& log);

} // namespace zolt::simulator
