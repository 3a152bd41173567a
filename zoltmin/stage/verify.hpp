// Whether two PLA files describe the same logic: each cube of either must lie inside the other's cover. Columns are
// matched by position, and don't-cares excuse nothing.
#pragma once

#include "lib/support/reporter.hpp"

namespace zolt::minimiser {

/// Counts an error for each cube that is not covered, and shows the cube on `console`.
void verify_files(const std::string& first, const std::string& second, support::reporter& log, std::ostream& console);

} // namespace zolt::minimiser
