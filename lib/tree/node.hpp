// Statements and expressions are plain trees of values. Walk them by recursion: the programs run on a stack that
// bears the deepest tree that a file can hold (see lib/support/deep_stack.hpp).
#pragma once

#include "lib/tree/token.hpp"

#include <string>
#include <utility>
#include <vector>

namespace zolt::tree {

struct node {
    tree::token token = tree::token::none;
    std::string text; ///< empty when the node has none
    std::vector<node> children;

    friend bool operator==(const node&, const node&) = default;
};

inline node leaf(token kind, std::string text = {}) {
    return {kind, std::move(text), {}};
}

inline node identifier(std::string name) {
    return leaf(token::identifier, std::move(name));
}

/// A node over its operands. Unlike a braced list, which copies whole subtrees, this moves what it is given.
template <typename... Nodes>
node make_node(token kind, Nodes&&... operands) {
    node parent = leaf(kind);
    parent.children.reserve(sizeof...(operands));
    (parent.children.push_back(std::forward<Nodes>(operands)), ...);
    return parent;
}

inline node inverted_if(bool inverted, node operand) {
    return inverted ? make_node(token::not_op, std::move(operand)) : std::move(operand);
}

/// Joins operands as the language groups them, to the right: a + (b + c). One operand stands alone; there must be one.
node chain(token joint, std::vector<node> operands);

/// Chains that may be empty: a sum of nothing is GND, and a product of nothing VCC.
node sum_of(std::vector<node> terms);
node product_of(std::vector<node> factors);

/// The operands of a sum, product or comma list, from left to right, however it is nested. Any other node is its
/// own only operand.
std::vector<const node*> operands_of(const node& root, token joint);

} // namespace zolt::tree
