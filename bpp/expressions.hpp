// Boolean operations on expression trees that fold constants away as they go.
#pragma once

#include "lib/tree/node.hpp"

#include <optional>

namespace zolt::bpp {

/// The level of VCC, of GND, and of either under an inversion.
std::optional<bool> constant_level(const tree::node& expression);

tree::node constant(bool level);

/// Two inversions cancel.
tree::node expr_not(tree::node x);
tree::node expr_and(tree::node x, tree::node y);
tree::node expr_or(tree::node x, tree::node y);

bool contains(const tree::node& root, tree::token kind);

} // namespace zolt::bpp
