// What the equations of a minimised design assign.
#pragma once

#include "lib/tree/names.hpp"

namespace zolt::tree {

/// The minimiser joins the equations of each target and refuses a design that gives one twice (M820), so a minimised
/// tree holds one equation for each signal and suffix, in one polarity; and it builds each register with one kind of
/// input (its own value, .T, .J and .K, or .R and .S), as it refuses a register with two (M2000). A second one is a
/// line changed by hand, and each stage would take another of the two. Throws `read_error` with the line of the
/// second.
void check_minimised_targets(const block& owner, const block_lines& lines);

} // namespace zolt::tree
