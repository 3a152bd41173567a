// A design of flat equations from a few lines of text, for tests that want a tree without running the compiler.
#pragma once

#include "lib/tree/design.hpp"

#include <string>
#include <vector>

namespace zolt::test {

/// Each line is an equation or mark as equation_text.hpp has them, or one of
///
///     PIN 3 /A        NODE ? N PAIR Q        GROUP SYNC_LIST Q R
///
/// Names that are not declared become floating pins. The design waits for the minimiser only.
tree::design flat_design(const std::string& device, const std::vector<std::string>& lines);

/// The equations of the top level as text, in their order.
std::vector<std::string> equations_of(const tree::design& design);

} // namespace zolt::test
