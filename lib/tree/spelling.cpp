/*
 * Goes through a block's sections in step with the lines recorded for them and refuses the first
 * state or condition name that holds a lower-case letter or a blank.
 */
#include "lib/tree/spelling.hpp"

#include "lib/tree/line_walk.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace zolt::tree {

void check_state_spelling(const block& owner, const block_lines& lines) {
    // Takes an unsigned char because std::islower is undefined for a negative value.
    const auto is_spelt_otherwise = [](unsigned char c) { return std::islower(c) != 0 || c == ' '; };
    for (std::size_t i = 0; i < owner.sections.size(); ++i)
        each_line(owner.sections[i], lines.sections[i], [&](const node& tree, int line) {
            if ((tree.token == token::state_name || tree.token == token::condition_name) &&
                std::ranges::any_of(tree.text, is_spelt_otherwise))
                refuse(line, "the name \"" + tree.text + "\" is not spelt as the compiler writes a state or condition");
        });
}

} // namespace zolt::tree
