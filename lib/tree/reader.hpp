// The one reader of design trees.
//
// It takes a file whole or not at all. What it gives has a top level, six header items, only statements in its
// EQUATIONS sections, and under every operator, suffix and statement at least the children that it needs.
#pragma once

#include "lib/files/input.hpp"
#include "lib/tree/design.hpp"
#include "lib/tree/result.hpp"

#include <string>
#include <string_view>

namespace zolt::tree {

/// Throws `read_error`; for a tree that holds only "ERROR" it is a `failed_compilation`.
design parse_design(std::string_view text);

/// Reads and parses a tree file. One that the program named itself, as the default tree, that is another user's pipe
/// in a folder that everyone may write is `result::unusable`, with the reason (see `files::planted_input`).
design read_design(const std::string& path, files::named_by chosen = files::named_by::user);

} // namespace zolt::tree
