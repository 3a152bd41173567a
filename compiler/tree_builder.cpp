/*
 * Reduces phrases over one shared stack: a phrase owns the topmost trees, so reductions must come
 * in the parser's bottom-up order.
 */
#include "compiler/tree_builder.hpp"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace zolt::compiler {

phrase phrase::joined(std::span<const phrase> parts) {
    phrase whole{parts.empty() ? position() : parts.front().at};
    for (const auto& part : parts) {
        whole.trees += part.trees;
        whole.depth = std::max(whole.depth, part.depth);
    }
    return whole;
}

void tree_builder::build(phrase& reduced, form shape, token code) {
    const auto end = std::make_move_iterator(trees_.end());
    // With 5 trees waiting and 2 in the phrase, the last two become children in source order, and
    // 4 trees remain.
    syntax_node parent{shape, code, reduced.at, {}, {end - static_cast<std::ptrdiff_t>(reduced.trees), end}};
    const auto depth = reduced.depth + 1;
    // Drops the moved-from shells; it also zeroes the phrase's depth, which is therefore read
    // before.
    ignore(reduced);
    trees_.push_back(std::move(parent));
    reduced = {reduced.at, 1, depth};
    deepest_ = std::max(deepest_, depth);
}

void tree_builder::dispatch(phrase& reduced) {
    assert(reduced.trees == 1);
    handle_(std::move(trees_.back()));
    ignore(reduced);
}

void tree_builder::ignore(phrase& reduced) {
    trees_.resize(trees_.size() - reduced.trees);
    reduced = {reduced.at};
}

} // namespace zolt::compiler
