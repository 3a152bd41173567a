/*
 * Translates operands by recursion on their shape: value takes what is read, target what is
 * written, and both reach signal, which checks an index or looks up a plain name. The place given
 * at construction selects the rules for names, indices, braces and literals. Two flags carry
 * context between calls: one holds while the inside of braces is translated, the other from a
 * .SETUP target until begin_statement. After an error is logged a node is still returned, so later
 * errors are found too.
 */
#include "compiler/expressions.hpp"

#include "compiler/devices.hpp"
#include "compiler/numbers.hpp"
#include "lib/tree/indices.hpp"

#include <limits>
#include <unordered_set>

namespace zolt::compiler {
namespace {

constexpr std::size_t most_listed_signals = 50;

bool is_sum(const syntax_node& node) {
    return node.is(form::operation, token::or_op);
}

bool is_product(const syntax_node& node) {
    return node.is(form::operation, token::and_op);
}

/// Whether an operator is as a plain sum of products has it, which nests to the right only.
bool is_flat(const syntax_node& operation) {
    // Only the direct operands are examined, since operation() asks again at each nested level. A
    // + (B + C) and A * B + C are flat; (A + B) + C and A * (B + C) are not.
    switch (operation.code) {
    case token::xor_op:
    case token::xnor_op: return false;
    case token::or_op: return !is_sum(operation[0]);
    case token::and_op: return !is_product(operation[0]) && !is_sum(operation[0]) && !is_sum(operation[1]);
    default: return true;
    }
}

/// The signals that a translated operand names outright; none when it stands under % or ^.
std::vector<std::string> signals_of(const tree::node& operand) {
    const auto& name = operand.token == token::not_op ? operand.children.front() : operand;
    if (name.text.empty())
        return {};
    return tree::element_names(name).value_or(std::vector<std::string>());
}

} // namespace

tree::node expressions::value(const syntax_node& node) {
    switch (node.shape) {
    case form::operation: return operation(node);
    case form::inversion: return inversion(node);
    case form::braces: return braces(node);
    case form::literal: return literal(node);
    case form::word: return tree::leaf(node.code);
    case form::prefix: return tree::make_node(node.code, value(node[0]));
    case form::test: {
        // The last child is the literal compared with, and those before it are the signals. They
        // are translated in a statement of their own so that their messages precede the literal's.
        auto signals = values(node.from(0).first(node.children.size() - 1));
        return test(node, std::move(signals), literal(node.children.back()));
    }
    case form::brackets: shared_.log.error(message::operand_not_allowed, node.at); return {};
    default: return signal(node, access::read);
    }
}

std::vector<tree::node> expressions::values(std::span<const syntax_node> nodes) {
    std::vector<tree::node> results;
    results.reserve(nodes.size());
    for (const auto& node : nodes)
        results.push_back(value(node));
    return results;
}

tree::node expressions::operation(const syntax_node& node) {
    if (!is_flat(node))
        shared_.flags.mark_pending(tree::stage::minimize);
    return {node.code, {}, values(node.children)};
}

tree::node expressions::inversion(const syntax_node& node) {
    const auto [operand, inverted] = strip_inversions(node, shared_.log);
    // An inverted sum or product is no longer a sum of products, so it needs minimizing; an
    // inverted single signal does not.
    if (is_sum(operand) || is_product(operand))
        shared_.flags.mark_pending(tree::stage::minimize);
    return inverted_if(inverted, value(operand));
}

tree::node expressions::braces(const syntax_node& node) {
    if (place_ == place::state_statement || place_ == place::condition_definition)
        shared_.log.error(message::braces_in_state, node.at);
    // check_index reads this flag while the name inside is translated, and refuses index lists and
    // computed indices that an equation may use elsewhere.
    in_braces_ = true;
    auto inside = signal(node[0], access::read);
    in_braces_ = false;
    if (!sets_up_macro_)
        shared_.needs_flattening();
    return tree::make_node(token::open_brace, std::move(inside));
}

tree::node expressions::literal(const syntax_node& node) {
    if (place_ != place::simulation)
        return checked_literal_node(node, shared_.log);

    // The simulator reads decimals only, and they may reach it without any other stage having looked at their size.
    if (node.code != token::number)
        shared_.needs_flattening();
    // 4294967295 still passes; 4294967296 is reported.
    if (checked_value(node, shared_.log) > std::numeric_limits<std::uint32_t>::max())
        shared_.log.error(message::number_too_long, node[0].at, node[0].text);
    return literal_node(node);
}

tree::node expressions::test(const syntax_node& node, std::vector<tree::node> signals, tree::node compared_with) {
    // The sources end with the literal and so outnumber the signals by one. signal_list counts by
    // the signals and never pairs that extra source with one.
    return tree::make_node(token::equals, signal_list(node.children, std::move(signals)), std::move(compared_with));
}

tree::node expressions::signal_list(std::span<const syntax_node> sources, std::vector<tree::node> signals) {
    // Index 50 is the 51st entry, the first one too many. The list is cut there, so the excess
    // gives one message and not one for each entry.
    if (signals.size() > most_listed_signals) {
        shared_.log.error(message::bad_index, sources[most_listed_signals].at);
        signals.resize(most_listed_signals);
    }
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < signals.size(); ++i) {
        const auto names = signals_of(signals[i]);
        const auto& source = sources[i].shape == form::inversion ? sources[i].first_leaf() : sources[i];
        const bool is_scalar = source.shape == form::name;
        // An entry that names more than 50 signals is reported by itself, and a scalar is reported
        // once 50 different names came before it. Because signals_of drops the inversion, A and /A
        // in one list count as a repeated signal.
        if (names.size() > most_listed_signals || (is_scalar && seen.size() >= most_listed_signals))
            shared_.log.error(message::bad_index, source.at);
        for (const auto& name : names)
            if (!seen.insert(name).second)
                shared_.log.error(message::repeated_signal, source.at);
    }
    return tree::chain(token::comma, std::move(signals));
}

tree::node expressions::signal(const syntax_node& node, access use) {
    const reference subject(node.shape == form::suffix ? node[0] : node, shared_);
    const bool is_macro = node.is(form::suffix, token::setup) && place_ != place::simulation;
    auto name = is_macro ? hard_macro(subject) : checked_name(subject, use);
    if (node.shape != form::suffix)
        return inverted_if(subject.inverted(), std::move(name));
    // A '/' before Q.TRST repeats the polarity of Q. Only a clock and the inputs of a register can be inverted.
    const bool keeps_inversion = tree::is_register_input(node.code) || node.code == token::clkf;
    return inverted_if(subject.inverted() && keeps_inversion, tree::make_node(node.code, std::move(name)));
}

tree::node expressions::hard_macro(const reference& macro) {
    // Set even if the macro turns out to be unknown, so braces later in the statement do not ask
    // for flattening.
    sets_up_macro_ = true;
    if (macro.is_indexed() || macro.inverted() || !shared_.devices.find_hard_macro(macro.name()))
        shared_.log.error(message::unknown_macro, macro.at(), macro.name());
    return macro.to_node();
}

tree::node expressions::checked_name(const reference& subject, access use) {
    // An indexed name skips resolve: its elements are checked instead, and its node is an
    // identifier in every place. Only a plain name can become a state or condition name.
    if (subject.is_indexed())
        check_index(subject);
    return subject.to_node(subject.is_indexed() ? token::identifier : resolve(subject, use));
}

void expressions::check_index(const reference& subject) const {
    // In equations a computed index outside braces goes straight to check_elements, as the test
    // for a constant index is skipped there. Elsewhere the elements are checked only if that test
    // succeeds. An index already refused is not examined further.
    const bool loops_allowed = place_ == place::equations;
    const bool lists_allowed = place_ == place::simulation || (place_ == place::equations && !in_braces_);
    if ((subject.has_index_list() && !lists_allowed) ||
        (subject.has_computed_index() && (place_ == place::condition_definition || (loops_allowed && in_braces_))))
        shared_.log.error(message::range_not_allowed, subject.at());
    else if (loops_allowed || subject.check_constant_index())
        subject.check_elements();
}

token expressions::resolve(const reference& subject, access use) const {
    const auto& known = shared_.known;
    const auto& name = subject.name();
    if (known.signals.contains(name))
        return token::identifier;
    if (place_ == place::simulation)
        return resolve_in_simulation(subject);

    const auto refuse = [&](support::message_taking<"s"> why) { shared_.log.error(why, subject.name_at(), name); };
    // A declared signal has won before this point. In equations a state or condition gets no
    // message of its own and counts as undeclared unless a group has that name. A group passes
    // only as a target. A refused name still yields an identifier.
    if (place_ != place::equations && known.states.contains(name))
        refuse(message::state_as_signal);
    else if (place_ != place::equations && known.conditions.contains(name))
        refuse(message::condition_as_signal);
    else if (!known.groups.contains(name))
        refuse(message::undeclared_name);
    else if (use == access::read)
        refuse(message::group_read);
    return token::identifier;
}

token expressions::resolve_in_simulation(const reference& subject) const {
    const auto& known = shared_.known;
    if (known.states.contains(subject.name()))
        return token::state_name;
    if (known.conditions.contains(subject.name()))
        return token::condition_name;
    // Unlike in resolve, a group may be read here.
    if (!known.groups.contains(subject.name()))
        shared_.log.error(message::unknown_in_simulation, subject.name_at(), subject.name());
    return token::identifier;
}

} // namespace zolt::compiler
