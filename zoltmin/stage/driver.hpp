// zoltmin: minimises the equations of a design tree, converts between trees and PLA files, and compares PLA files.
#pragma once

#include "lib/support/program.hpp"

namespace zolt::minimiser {

/// Gives 0, 1 after an error, or 2 after warnings only. A run with an error changes no file but its log.
int run(const support::arguments& words, std::ostream& console);

} // namespace zolt::minimiser
