// A node that is paired with a pin is the same macrocell, seen from inside. The design may give each equation for the
// pin, for the node or for both. They are gathered on the pin and worked once, and the node then gets copies.
#pragma once

#include "zoltmin/stage/context.hpp"
#include "zoltmin/stage/equation.hpp"

namespace zolt::minimiser {

/// How a node stands to its pin.
struct paired_node {
    int signal = no_signal;
    bool complemented = false;
};

/// Gives `pin` what only `node` has. Where both have an equation the pin's holds.
paired_node merge_pair_equations(cell& pin, cell node, stage_context& context);

/// The node's copies of the pin's finished equations.
cell mirror_pin_equations(const cell& pin, paired_node node);

} // namespace zolt::minimiser
