// A design from an annotated PLA file: the declarations go to their places on the device, and each output column
// becomes an equation. Nothing is minimised, and the tree waits for no stage.
#pragma once

#include "zoltmin/stage/annotated_pla.hpp"
#include "zoltmin/stage/options.hpp"

namespace zolt::minimiser {

/// The design takes the name of the input file.
tree::design pla_to_tree(const annotated_pla& pla, const run_options& options, support::reporter& log,
                         std::ostream& console);

} // namespace zolt::minimiser
