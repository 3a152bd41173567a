// The statements of a SIMULATION section.
//
// Most are a keyword over its operands. WHILE and FOR stand over their head and their body, and a statement group
// over its statements. In the file an IF stands over its condition, THEN part and ELSE part; for those who run or
// print the statements, an ELSE node is put between the two parts, so that an IF has two children or four.
#pragma once

#include "lib/tree/design.hpp"

#include <vector>

namespace zolt::tree {

/// A section's items with those ELSE nodes put in. The writer leaves them out again.
std::vector<node> simulation_statements(std::vector<node> items);

} // namespace zolt::tree
