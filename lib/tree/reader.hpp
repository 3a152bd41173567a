// The one reader of design trees.
//
// It takes a file whole or not at all. What it gives has a top level, six header items, only statements in its
// EQUATIONS sections, and under every operator, suffix and statement at least the children that it needs.
#pragma once

#include "lib/tree/design.hpp"
#include "lib/tree/result.hpp"

#include <string>
#include <string_view>

namespace zolt::tree {

/// Throws `read_error`; for a tree that holds only "ERROR" it is a `failed_compilation`.
design parse_design(std::string_view text);

/// Reads and parses a tree file.
design read_design(const std::string& path);

} // namespace zolt::tree
