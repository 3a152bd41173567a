// A range low..high is cut at the highest bit in which its ends differ. Below the cut lie the values from low up to
// all ones, above it those from all zeros up to high. Each side takes at most one product for each bit, and every
// product leaves out as many bits as it can, so the sum stays short even when it is not minimised later.
#include "bpp/conditions.hpp"

#include "bpp/expressions.hpp"
#include "bpp/messages.hpp"
#include "bpp/vectors.hpp"

#include <algorithm>
#include <bit>

namespace zolt::bpp {
namespace {

using tree::node;
using tree::token;

constexpr std::size_t widest_selector = 32;

/// The values that agree with `value` in all but the `free` bits.
struct pattern {
    std::uint32_t value = 0;
    std::uint32_t free = 0;
};

std::uint32_t lowest_one(std::uint32_t bits) {
    return bits & (~bits + 1);
}

void add_range(std::uint32_t low, std::uint32_t high, std::vector<pattern>& patterns) {
    if (low == high) {
        patterns.push_back({low});
        return;
    }
    const std::uint32_t cut = std::bit_floor(low ^ high);
    const std::uint32_t below_cut = cut - 1;

    // Setting more of a value's bits only raises it, so its zeros are free.
    for (auto value = low; (value & cut) == 0; value += lowest_one(value)) {
        patterns.push_back({value, ~value & below_cut});
        if ((value & below_cut) == 0)
            break;
    }
    // Clearing bits only lowers it, so its ones are free; and once a one is cleared, so is all that follows.
    const std::uint32_t ones = high & below_cut;
    patterns.push_back({high, ones});
    for (auto bit = cut >> 1; bit != 0; bit >>= 1)
        if ((high & bit) != 0 && (~high & (bit - 1)) != 0)
            patterns.push_back({high & ~bit, (ones & ~bit) | (bit - 1)});
}

void add_selector_bits(const node& selector, bool inverted, std::vector<node>& bits, support::reporter& log) {
    if (selector.token == token::comma || selector.token == token::not_op) {
        for (const auto& part : selector.children)
            add_selector_bits(part, inverted != (selector.token == token::not_op), bits, log);
        return;
    }
    if (!tree::is_name(selector.token))
        log.fatal(message::bad_selector);
    for (auto& element : elements_of(selector))
        bits.push_back(inverted ? expr_not(std::move(element)) : std::move(element));
}

node term_of(pattern values, const std::vector<node>& bits) {
    node term = constant(true);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (!bit_for(values.free, i, bits.size()))
            term = expr_and(bit_for(values.value, i, bits.size()) ? bits[i] : expr_not(bits[i]), std::move(term));
    return term;
}

} // namespace

node case_condition(const node& selector, const node& label, support::reporter& log) {
    std::vector<node> bits;
    add_selector_bits(selector, false, bits, log);
    if (bits.size() > widest_selector)
        log.abandon(message::selector_too_wide);

    std::vector<pattern> patterns;
    for (const node* item : tree::operands_of(label, token::comma)) {
        const bool is_range = item->token == token::range;
        const auto first = value_for(is_range ? item->children[0] : *item, bits.size(), message::label_too_wide, log);
        const auto last = is_range ? value_for(item->children[1], bits.size(), message::label_too_wide, log) : first;
        add_range(std::min(first, last), std::max(first, last), patterns);
    }
    node sum = constant(false);
    for (const auto values : patterns)
        sum = expr_or(term_of(values, bits), std::move(sum));
    return sum;
}

node expand_condition(node condition, support::reporter& log) {
    if (condition.token == token::equals)
        return case_condition(condition.children[0], condition.children[1], log);
    if (tree::is_name(condition.token))
        return tree::chain(token::and_op, elements_of(condition));
    for (auto& operand : condition.children)
        operand = expand_condition(std::move(operand), log);
    return condition;
}

} // namespace zolt::bpp
