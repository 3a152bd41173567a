/*
 * Builds right-nested chains of operands and flattens nested ones back into a list.
 */
#include "lib/tree/node.hpp"

#include <stdexcept>

namespace zolt::tree {
namespace {

void collect_operands(const node& root, token joint, std::vector<const node*>& operands) {
    if (root.token != joint) {
        // These point into the tree under root, which must outlive the list and stay unchanged
        // while it is used.
        operands.push_back(&root);
        return;
    }
    for (const auto& child : root.children)
        collect_operands(child, joint, operands);
}

} // namespace

node chain(token joint, std::vector<node> operands) {
    if (operands.empty())
        throw std::invalid_argument("a chain needs an operand");
    node result = std::move(operands.back());
    // Works from the last operand back: a, b, c starts as c, becomes b + c, then a + (b + c). A
    // single operand comes back without a joint.
    for (auto operand = operands.rbegin() + 1; operand != operands.rend(); ++operand)
        result = make_node(joint, std::move(*operand), std::move(result));
    return result;
}

node sum_of(std::vector<node> terms) {
    // The empty case is settled here because chain throws on it.
    return terms.empty() ? leaf(token::gnd) : chain(token::or_op, std::move(terms));
}

node product_of(std::vector<node> factors) {
    return factors.empty() ? leaf(token::vcc) : chain(token::and_op, std::move(factors));
}

std::vector<const node*> operands_of(const node& root, token joint) {
    std::vector<const node*> operands;
    collect_operands(root, joint, operands);
    return operands;
}

} // namespace zolt::tree
