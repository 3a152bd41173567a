// Expanding a whole design in memory. Each block is expanded on its own: nothing of one machine reaches the next.
#pragma once

#include "expander/target_device.hpp"
#include "lib/tree/design.hpp"

namespace zolt::expander {

/// Replaces every STATE section by equations, and gives the text of the state table if the design has one. After an
/// error in `log` the design is of no use. Flaws of a device description are told on `console`.
std::optional<std::string> expand_design(tree::design& whole, register_choice choice, support::reporter& log,
                                         std::ostream& console);

} // namespace zolt::expander
