#pragma once

#include "bpp/vectors.hpp"

namespace zolt::bpp {

/// Rewrites the statements of a SIMULATION section so that every operand is one signal and every number is decimal.
/// Only TRACE_ON keeps its vectors, which the listing shows as numbers.
void flatten_simulation(std::vector<tree::node>& statements, const group_table& groups, support::reporter& log);

} // namespace zolt::bpp
