// How large a number may be where it stands.
#pragma once

#include "lib/tree/names.hpp"

namespace zolt::tree {

/// A SIMULATION section's numbers (what a test compares with, a FOR's bounds, an index) are read as 32 bits, and the
/// compiler writes none larger: one that is larger would be read as another number, or as none, by each stage. An
/// EQUATIONS section's may be longer, for the post-processor says itself which of them do not fit their target.
/// Throws `read_error` with the line of the first that does not fit.
void check_number_ranges(const block& owner, const block_lines& lines);

} // namespace zolt::tree
