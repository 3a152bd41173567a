/*
 * Compiles a syntax tree into the flat prefix array that evaluation walks, and edits or inspects
 * that array. An operator's item counts the items below it on every level, so whatever inserts
 * items has to keep these counts right. Compilation goes on past things it cannot read and
 * remembers the first of them, so a caller has to look at `bad_item` before relying on the result.
 */
#include "simulator/network/expression.hpp"

#include "lib/tree/indices.hpp"
#include "simulator/network/signals.hpp"

namespace zolt::simulator {

using tree::token;

expression::expression(literal operand) : items_{{operation::literal, operand.index()}} {
    if (operand.signal == 0)
        bad_item_.emplace();
}

expression::expression(const tree::node& root, const signal_table& signals) {
    append(root, signals, sense::as_written);
}

void expression::append(const tree::node& part, const signal_table& signals, sense taken) {
    const bool negate = taken == sense::negated;
    const auto& operands = part.children;
    switch (part.token) {
    // Inversions are carried down rather than stored, so //A becomes a plain literal A.
    case token::not_op: return append(operands.at(0), signals, negate ? sense::as_written : sense::negated);
    case token::vcc:
    case token::gnd: {
        const auto value = (part.token == token::vcc) != negate ? truth::yes : truth::no;
        return items_.push_back({operation::constant, static_cast<std::uint32_t>(value)});
    }
    case token::identifier: {
        const auto name = tree::signal_name(part);
        const literal operand{signals.find(name), negate};
        if (operand.signal == 0 && !bad_item_)
            bad_item_ = {.name = name};
        return items_.push_back({operation::literal, operand.index()});
    }
    default: break;
    }

    if (negate) {
        // The inversion becomes an item of its own, and the same part is then compiled as written
        // below it, which ends the recursion.
        append_operator(operation::negate, {&part}, signals);
    } else if (part.token == token::and_op || part.token == token::or_op) {
        const auto what = part.token == token::and_op ? operation::all : operation::any;
        append_operator(what, tree::operands_of(part, part.token), signals);
    } else if (part.token == token::xor_op || part.token == token::xnor_op) {
        const auto what = part.token == token::xor_op ? operation::differ : operation::same;
        append_operator(what, {&operands.at(0), &operands.at(1)}, signals);
    } else {
        if (!bad_item_)
            bad_item_ = {.token = static_cast<int>(part.token)};
        items_.push_back({operation::constant, static_cast<std::uint32_t>(truth::maybe)});
    }
}

void expression::append_operator(operation what, const std::vector<const tree::node*>& operands,
                                 const signal_table& signals) {
    // An index, as the array may move while the operands are added. The count is known only
    // afterwards: A * (B + C) ends as five items, the product's count being 4 and the sum's 2.
    const auto place = items_.size();
    items_.push_back({what, 0});
    for (const auto* operand : operands)
        append(*operand, signals, sense::as_written);
    items_[place].value = static_cast<std::uint32_t>(items_.size() - place - 1);
    const auto is_literal = [](const item& each) { return each.what == operation::literal; };
    if (what == operation::all && std::ranges::all_of(std::span(items_).subspan(place + 1), is_literal))
        items_[place].what = operation::product;
}

expression expression::under(operation what) const {
    auto result = *this;
    result.items_.insert(result.items_.begin(), {what, static_cast<std::uint32_t>(items_.size())});
    return result;
}

expression expression::complemented() const {
    return under(operation::negate);
}

expression expression::gated_by(literal enable) const {
    auto operands = *this;
    // The old root and the literal become the two operands of the new one, so A + B gated by E has
    // the items all 4, any 2, A, B, E.
    operands.items_.push_back({operation::literal, enable.index()});
    return operands.under(operation::all);
}

void expression::replace_signal(int old_signal, int new_signal) {
    for (auto& each : items_) {
        const auto operand = literal::at(each.value);
        // Only a literal's value is an index; an operator's count or a constant could look like
        // one by chance.
        if (each.what == operation::literal && operand.signal == old_signal)
            each.value = literal{new_signal, operand.negated}.index();
    }
}

std::vector<int> expression::signals() const {
    std::vector<int> found;
    for (const auto& each : items_)
        if (each.what == operation::literal)
            found.push_back(literal::at(each.value).signal);
    std::ranges::sort(found);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::optional<literal> expression::sole_literal() const {
    // There must be at least one item: a default-constructed expression has no root.
    const auto& root = items_.front();
    return root.what == operation::literal ? std::optional(literal::at(root.value)) : std::nullopt;
}

std::optional<truth> expression::sole_constant() const {
    const auto& root = items_.front();
    return root.what == operation::constant ? std::optional(static_cast<truth>(root.value)) : std::nullopt;
}

bool expression::has_constant() const {
    // This also finds the constant that stands in for an unreadable token.
    return std::ranges::find(items_, operation::constant, &item::what) != items_.end();
}

bool expression::is_inversion() const {
    // /A is a negated literal, whereas /(A + B) has a `negate` at its root.
    const auto sole = sole_literal();
    return sole ? sole->negated : items_.front().what == operation::negate;
}

} // namespace zolt::simulator
