// What the names of a block's sections may stand for.
//
// A tree in the right shape can still name what the compiler would never have let stand there: a signal that no
// list declares, a name where an index belongs, NC or GND among the signals of a CHECK, ":=" on a combinatorial pin.
// Every stage would read other logic from it than the source that is written back from it, so such a tree is
// refused as it is read, as a damaged one is.
#pragma once

#include "lib/tree/design.hpp"

#include <vector>

namespace zolt::tree {

/// The line of each node of a part, in pre-order from the part's own line; MINIMIZE marks have none.
using part_lines = std::vector<int>;

struct block_lines {
    std::vector<part_lines> groups;   ///< from the line after GROUP
    std::vector<part_lines> sections; ///< from the section's own line
};

/// Whether the post-processor has run on the design, and spelled out its groups.
enum class post_processing { pending, done };

/// Throws `read_error` with the line of the first name or token that cannot stand where it stands.
void check_names(const block& owner, const block_lines& lines, post_processing stage);

} // namespace zolt::tree
