// Number literals and lists of them: their values, and their form in the design tree.
#pragma once

#include "compiler/diagnostics.hpp"
#include "compiler/syntax.hpp"
#include "lib/tree/node.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zolt::compiler {

/// Nothing when the digits are wrong, which is reported. A decimal beyond all bounds gives the largest value.
std::optional<std::uint64_t> checked_value(const syntax_node& literal, diagnostics& log);

/// The values of literals and ranges, in their order. Empty when anything is wrong with them, which is reported.
std::vector<std::uint64_t> checked_values(std::span<const syntax_node> items, diagnostics& log);

/// A literal in its own radix, with its digits as they were written.
tree::node literal_node(const syntax_node& literal);

/// `literal_node`, after a check of the digits.
tree::node checked_literal_node(const syntax_node& literal, diagnostics& log);

/// Literals and ranges as one chain of commas. A range of one value becomes a literal, with a warning.
tree::node index_list_node(std::span<const syntax_node> items, diagnostics& log);

} // namespace zolt::compiler
