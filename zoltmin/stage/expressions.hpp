// Between expression trees and sums of products.
#pragma once

#include "lib/tree/node.hpp"
#include "zoltmin/stage/algebra.hpp"
#include "zoltmin/stage/signals.hpp"

namespace zolt::minimiser {

/// A name, alone or with one index.
bool is_signal_name(const tree::node& name);

/// Multiplies an expression out over `inputs`, which is the table of `algebra` and gains every signal that is read.
/// Nothing when the expression is more than Boolean.
std::optional<term_list> expression_to_terms(const tree::node& expression, input_table& inputs,
                                             const term_algebra& algebra, design_signals& signals);

/// Each product reads in the order of the table.
tree::node terms_to_expression(const term_list& terms, const input_table& inputs, const design_signals& signals);

} // namespace zolt::minimiser
