// A design from an annotated PLA file: the declarations go to their places on the device, and each output column
// becomes an equation as it stands. The tree waits for no stage.
#pragma once

#include "zoltmin/stage/annotated_pla.hpp"

namespace zolt::minimiser {

/// The design takes the name of the file at `path`.
tree::design pla_to_tree(const annotated_pla& pla, const std::string& path, support::reporter& log);

} // namespace zolt::minimiser
