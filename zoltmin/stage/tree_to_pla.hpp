// A design as one matrix: a column for each signal that is read, and one for each equation. Nothing is minimised, and
// equations that have a product in common share its line.
#pragma once

#include "zoltmin/stage/annotated_pla.hpp"
#include "zoltmin/stage/options.hpp"

namespace zolt::minimiser {

annotated_pla tree_to_pla(tree::design design, const run_options& options, support::reporter& log,
                          std::ostream& console);

} // namespace zolt::minimiser
