// Handing equations to the two-level minimiser. It needs the on-set, the off-set and the don't-cares; whichever the
// design does not give is the complement of the others. That can be exponentially large, and an equation for which it
// is stays as it was, with a warning.
#pragma once

#include "zoltmin/stage/context.hpp"
#include "zoltmin/stage/equation.hpp"

namespace zolt::minimiser {

constexpr int max_equation_terms = 960;

/// Minimises every equation that is marked for it, and puts each into its final polarity. Of an exclusive-or only the
/// sum is minimised. Afterwards no equation has both its forms.
void minimise_cell(cell& target, stage_context& context);

/// The same for a node that splitting has added. It never gets more terms than it had.
void minimise_new_node(cell& node, stage_context& context);

} // namespace zolt::minimiser
