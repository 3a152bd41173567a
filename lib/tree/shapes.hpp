// The shapes that every stage takes for granted. They are checked once, as a tree is read, so that a damaged file is
// refused whole and no stage has to count an operator's children.
#pragma once

#include "lib/tree/design.hpp"

namespace zolt::tree {

/// Whether every operator and suffix in a tree has its operands.
bool has_its_operands(const node& expression);

bool is_well_formed(const section& part);

} // namespace zolt::tree
