/*
 * Walks a parse tree depth-first for its furthest line; on equal lines the place found first is
 * kept.
 */
#include "compiler/syntax.hpp"

namespace zolt::compiler {

position last_place(const syntax_node& tree) {
    position last = tree.shape == form::name || tree.shape == form::text ? tree.at : position();
    for (const auto& child : tree.children)
        if (const auto place = last_place(child); place.line > last.line)
            last = place;
    return last;
}

} // namespace zolt::compiler
