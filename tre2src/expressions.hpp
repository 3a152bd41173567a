// Prints expressions, targets and the operands of statements. A tree holds no parentheses, so they are put back
// wherever the compiler would otherwise group the operands differently.
#pragma once

#include "lib/tree/node.hpp"
#include "tre2src/layout.hpp"

namespace zolt::tre2src {

/// Throws `unprintable` for a node that is no expression or lacks an operand.
void print_node(line& out, const tree::node& expression);

/// `target = expression`, with the further terms of a sum on lines of their own, under the operator.
void print_definition(line& out, const tree::node& target, tree::token assignment, const tree::node& expression);

} // namespace zolt::tre2src
