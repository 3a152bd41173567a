// The default mode: each declaration gets the numbers that the fitter chose, in place of whatever it had.
#pragma once

#include "backannot/declaration.hpp"
#include "backannot/placed_signals.hpp"

namespace zolt::backannot {

/// `source`, of which `outline` was read, with the placed numbers. A declaration whose lists differ in length is fatal.
std::string annotate_source(std::string_view source, const source_outline& outline, placed_signals& placed,
                            support::reporter& log);

} // namespace zolt::backannot
