/*
 * Goes through the simulation sections of a block and refuses the first number that
 * `literal_value` cannot read.
 */
#include "lib/tree/numbers.hpp"

#include "lib/tree/indices.hpp"
#include "lib/tree/line_walk.hpp"

#include <string>

namespace zolt::tree {

void check_number_ranges(const block& owner, const block_lines& lines) {
    for (std::size_t i = 0; i < owner.sections.size(); ++i) {
        if (owner.sections[i].kind != token::simulation)
            continue;
        // Section and line record share the index `i`, so `lines.sections` must run parallel to
        // `owner.sections`.
        each_line(owner.sections[i], lines.sections[i], [](const node& tree, int line) {
            if (tree.token == token::number && !literal_value(tree))
                refuse(line, "the number " + tree.text + " of a simulation does not fit in 32 bits");
        });
    }
}

} // namespace zolt::tree
