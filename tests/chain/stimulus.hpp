// A random SIMULATION section, in which the reference checks after every step all that it is sure of.
#pragma once

#include "tests/chain/design.hpp"
#include "tests/chain/dice.hpp"

namespace zolt::chain {

/// One statement's worth of what the stimulus does: inputs that it sets, or registers that it preloads.
struct stimulus_step {
    bool preload = false;
    pattern levels; ///< of the inputs; or what the registers are to hold, whatever their declared polarity
};

struct stimulus {
    std::string statements;
    std::vector<stimulus_step> steps; ///< in the order in which the statements take them
    int checked = 0;                  ///< the values that are checked
    int open = 0;                     ///< those that are not, because the design leaves them to the tools
};

/// What a CHECK names: the signals of which the reference is sure, or all of them, where the value of the others is a
/// guess whose clash, or none, is what two runs may be compared by. Checking all, the stimulus preloads nothing.
enum class checked_signals { known, all };

/// With `spoiled`, the checked value of that number is the wrong one, and all else is as it would be without.
stimulus random_stimulus(const design& subject, dice& random, std::optional<int> spoiled = {},
                         checked_signals checking = checked_signals::known);

} // namespace zolt::chain
