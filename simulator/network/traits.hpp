// Settles, once, everything about a node that depends only on the device, the placement and the declarations.
#pragma once

#include "simulator/network/circuit.hpp"

namespace zolt::simulator {

/// The network must be wired and the directions marked.
void resolve_traits(circuit& model);

} // namespace zolt::simulator
