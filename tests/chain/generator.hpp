// Random designs that mix all that the language has, for every ZOLT device.
#pragma once

#include "tests/chain/design.hpp"
#include "tests/chain/dice.hpp"

namespace zolt::chain {

/// A design without mistakes: nothing in it contradicts, races or loops.
design random_design(dice& random);

} // namespace zolt::chain
