// The line of each node of a section, for the checks that look at its nodes one at a time.
#pragma once

#include "lib/tree/names.hpp"
#include "lib/tree/result.hpp"

#include <cstddef>
#include <string>

namespace zolt::tree {

/// A tree that the compiler would not have written, refused with the line of what cannot stand where it stands.
[[noreturn]] inline void refuse(int line, const std::string& reason) {
    throw read_error(result::unusable, "line " + std::to_string(line) + ": " + reason);
}

namespace detail {

template <typename Use>
void each_line_below(const node& tree, bool marks_have_lines, const part_lines& lines, std::size_t& next, Use& use) {
    if (!marks_have_lines && is_minimize_mark(tree.token))
        return;
    const int line = next < lines.size() ? lines[next] : 0;
    ++next;
    use(tree, line);
    for (const auto& child : tree.children)
        each_line_below(child, marks_have_lines, lines, next, use);
}

} // namespace detail

/// Gives `use` each node of the section below its own line, with the node's line, in the order of the file. Only an
/// EQUATIONS section moves its MINIMIZE marks to the places of statements, where they have no line.
template <typename Use>
void each_line(const section& part, const part_lines& lines, Use&& use) {
    std::size_t next = 1; // the section's own line
    const bool marks_have_lines = part.kind != token::equations;
    for (const auto* list : {&part.heading, &part.items})
        for (const auto& tree : *list)
            detail::each_line_below(tree, marks_have_lines, lines, next, use);
}

} // namespace zolt::tree
