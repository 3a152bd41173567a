// Random designs that mix all that the language has, for every ZOLT device.
#pragma once

#include "tests/chain/design.hpp"
#include "tests/chain/dice.hpp"

namespace zolt::chain {

/// What a design may be made of. By default every ZOLT device and everything that the language has.
struct design_scope {
    std::vector<std::string> devices; ///< any ZOLT device when empty
    /// Only combinatorial signals and D registers, each with a cell of its own, and short names: no latch, no other
    /// kind of register, no pair or twin, no state machine.
    bool plain = false;
};

/// A design without mistakes: nothing in it contradicts, races or loops.
design random_design(dice& random, const design_scope& scope = {});

} // namespace zolt::chain
