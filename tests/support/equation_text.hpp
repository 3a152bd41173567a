// Flat equations as one line of text each, so that a test can state a tree, or what it expects of one, readably.
//
//     /Q.T := A * /B + (C :+: D[3])
//
// '/' binds tightest, then '*', then '+', then ":+:" and ":*:". Equal operators group to the right.
#pragma once

#include "lib/tree/node.hpp"

#include <string>
#include <string_view>

namespace zolt::test {

/// An assignment, or one of the marks MINIMIZE_ON and MINIMIZE_OFF. Throws `std::runtime_error` on anything else.
tree::node parse_equation(std::string_view line);

/// An assignment or expression in the same notation, with only the parentheses that it needs.
std::string equation_text(const tree::node& root);

} // namespace zolt::test
