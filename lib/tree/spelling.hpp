// How the compiler spells the names that no list declares.
#pragma once

#include "lib/tree/names.hpp"

namespace zolt::tree {

/// The compiler writes every word of the source in upper case, and a word holds no blank. A state's or a condition's
/// name (tokens 2 and 3) in lower case, or with a blank, is a line changed by hand: the source written back would
/// name the state that the compiler spells alike, and the expander would find a state that no statement defines.
/// Throws `read_error` with the line of the first.
void check_state_spelling(const block& owner, const block_lines& lines);

} // namespace zolt::tree
