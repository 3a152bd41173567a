/*
 * Builds inversions, products and sums, and drops constant operands as each node is made. AND and
 * OR share one routine and differ only in the level that settles them.
 */
#include "bpp/expressions.hpp"

#include <algorithm>

namespace zolt::bpp {
namespace {

using tree::node;
using tree::token;

/// `deciding` is the level of one operand that settles the result whatever the other is.
node join(token joint, bool deciding, node x, node y) {
    // For AND the deciding level is false: GND with Y gives GND, and VCC with Y gives Y.
    if (const auto level = constant_level(x))
        return *level == deciding ? constant(deciding) : std::move(y);
    if (const auto level = constant_level(y))
        return *level == deciding ? constant(deciding) : std::move(x);
    return tree::make_node(joint, std::move(x), std::move(y));
}

} // namespace

std::optional<bool> constant_level(const node& expression) {
    const bool inverted = expression.token == token::not_op;
    const auto kind = inverted ? expression.children.front().token : expression.token;
    if (!tree::is_supply(kind))
        return std::nullopt;
    // Looks through one inversion: for /GND the kind is not VCC but the inversion is set, so the
    // level is true.
    return (kind == token::vcc) != inverted;
}

node constant(bool level) {
    return tree::leaf(level ? token::vcc : token::gnd);
}

node expr_not(node x) {
    // A constant is wrapped like any other operand, so VCC becomes /VCC and not GND;
    // `constant_level` still reads it as false.
    return x.token == token::not_op ? std::move(x.children.front()) : tree::make_node(token::not_op, std::move(x));
}

node expr_and(node x, node y) {
    return join(token::and_op, false, std::move(x), std::move(y));
}

node expr_or(node x, node y) {
    return join(token::or_op, true, std::move(x), std::move(y));
}

bool contains(const node& root, token kind) {
    return root.token == kind ||
           std::ranges::any_of(root.children, [&](const node& child) { return contains(child, kind); });
}

} // namespace zolt::bpp
