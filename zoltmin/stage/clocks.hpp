// On the larger devices a register is synchronous, clocked by a pin common to its block, or asynchronous, with a clock
// and a set or reset of its own that take two of its product terms. The fitter has the last word, but much can be told
// beforehand.
#pragma once

#include "zoltmin/stage/context.hpp"
#include "zoltmin/stage/equation.hpp"

namespace zolt::minimiser {

enum class clock_class { synchronous, asynchronous, undecided };

/// For a register or latch.
clock_class classify_clock(const cell& target, const stage_context& context);

} // namespace zolt::minimiser
