/*
 * Turns names with indices into single signals and spreads numbers over them. resolve_indices has
 * to run first: it reduces computed indices to numbers and folds them into the names, after which
 * elements_of can list what a remaining vector holds. value_for checks that a number fits, and
 * bit_for then hands out its bits one signal at a time. Failures inside an index travel up as an
 * empty optional and become an error only in resolve_indices.
 */
#include "bpp/vectors.hpp"

#include "bpp/messages.hpp"
#include "lib/tree/indices.hpp"

#include <algorithm>
#include <bit>
#include <limits>

namespace zolt::bpp {
namespace {

using tree::node;
using tree::token;

// Bounds the size of every computed intermediate result, not just the final index.
constexpr std::int64_t largest_index = std::numeric_limits<std::uint32_t>::max();

std::optional<std::int64_t> apply(token operation, std::int64_t x, std::int64_t y) {
    std::int64_t product = 0;
    switch (operation) {
    case token::or_op: return x + y;
    case token::minus: return x - y;
    // Two operands near the bound multiply to almost 2^64, more than a signed 64-bit number holds,
    // so the product needs an overflow check that sums and differences of such operands do not.
    case token::and_op: return __builtin_mul_overflow(x, y, &product) ? std::nullopt : std::optional(product);
    case token::not_op: return y == 0 ? std::nullopt : std::optional(x / y);
    default: return std::nullopt;
    }
}

/// In an index '+', '*' and '/' are arithmetic.
std::optional<std::int64_t> evaluate(const node& index, const loop_variables& loops) {
    if (tree::is_literal(index.token))
        return tree::literal_value(index);
    if (index.children.empty()) {
        const auto loop =
            std::find_if(loops.rbegin(), loops.rend(), [&](const auto& each) { return each.first == index.text; });
        return loop == loops.rend() ? std::nullopt : std::optional<std::int64_t>(loop->second);
    }
    const auto x = evaluate(index.children.front(), loops);
    // An operator with a single operand leaves y empty and so has no value.
    const auto y = index.children.size() == 2 ? evaluate(index.children.back(), loops) : std::nullopt;
    const auto value = x && y ? apply(index.token, *x, *y) : std::nullopt;
    // A negative intermediate result is allowed: 2-5+4 passes through -3 and gives 1. 70000*70000
    // is 4900000000, beyond the bound, and has no value.
    return value && std::abs(*value) <= largest_index ? value : std::nullopt;
}

bool resolve_index(node& name, const loop_variables& loops) {
    auto& index = name.children.front();
    if (name.children.size() != 1)
        return false;
    if (index.token == token::comma || index.token == token::range) {
        const auto values = tree::index_values(index);
        // A list or range of one value, such as 3 to 3, becomes a plain number so that it can be
        // joined to the name; a longer one stays a vector.
        if (values && values->size() == 1)
            index = tree::number_node(values->front());
        return values.has_value();
    }
    const auto value = evaluate(index, loops);
    // Only the finished index has to be non-negative.
    if (!value || *value < 0)
        return false;
    index = tree::number_node(static_cast<std::uint64_t>(*value));
    return true;
}

} // namespace

group_table::group_table(const tree::block& block) {
    // If two groups share a name, the first one is kept.
    for (const auto& group : block.groups)
        members_.try_emplace(group.name, group.signal_names());
}

const std::vector<std::string>* group_table::find(const node& name) const {
    // A name with an index is never a group, even if a group has that name. The pointer returned
    // leads into this table and must not outlive it.
    const auto found =
        name.token == token::identifier && name.children.empty() ? members_.find(name.text) : members_.end();
    return found == members_.end() ? nullptr : &found->second;
}

void resolve_indices(node& root, const loop_variables& loops, support::reporter& log) {
    if (!tree::is_name(root.token)) {
        for (auto& child : root.children)
            resolve_indices(child, loops, log);
    } else if (!root.children.empty()) {
        if (!resolve_index(root, loops))
            log.abandon(message::index_not_constant);
        tree::fold_indices(root);
    }
}

std::vector<node> elements_of(const node& name) {
    if (name.children.empty())
        return {name};
    std::vector<node> elements;
    // Names that cannot be listed give an empty result, not an error.
    for (auto& text : tree::element_names(name).value_or(std::vector<std::string>()))
        elements.push_back(tree::leaf(name.token, std::move(text)));
    return elements;
}

std::uint32_t value_for(const node& literal, std::size_t width, support::message_taking<""> too_wide,
                        support::reporter& log) {
    if (!tree::is_literal(literal.token))
        log.abandon(message::not_a_number);
    const auto value = tree::literal_value(literal);
    // A width of 3 takes values up to 7; 8 needs four bits and is refused. Zero has a bit width of
    // 0 and fits everywhere.
    if (!value || static_cast<std::size_t>(std::bit_width(*value)) > width)
        log.abandon(too_wide);
    return *value;
}

bool bit_for(std::uint32_t value, std::size_t position, std::size_t width) {
    const auto weight = width - 1 - position;
    // The weight is tested first because shifting a 32-bit value by 32 or more is undefined. With
    // 34 signals the first two have weights 33 and 32 and get 0.
    return weight < std::numeric_limits<std::uint32_t>::digits && (value >> weight & 1) != 0;
}

} // namespace zolt::bpp
