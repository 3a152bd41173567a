// The work of the default mode: every macrocell of a design goes through the passes, one macrocell at a time.
#pragma once

#include "lib/support/reporter.hpp"
#include "lib/tree/design.hpp"
#include "zoltmin/stage/options.hpp"

namespace zolt::minimiser {

/// Replaces the equations of the top level, and declares the nodes that splitting adds. Nothing else changes.
void minimise_design(tree::design& design, const run_options& options, support::reporter& log, std::ostream& console);

} // namespace zolt::minimiser
