/*
 * Turns the statements of the equations sections into nodes of the network. Each statement is
 * folded and checked for its form, then its suffix or, without one, its assignment operator
 * selects the kind of node, and the target and the signal's declaration give the polarity. How a
 * signal's equation was inverted is remembered in the signal table, so that `copy_equations` can
 * repeat it for a paired node or pin. That step comes last, because it has to know which of the
 * two is driven.
 */
#include "simulator/network/equations.hpp"

#include "lib/tree/equations.hpp"
#include "lib/tree/indices.hpp"
#include "simulator/basics/messages.hpp"

#include <map>

namespace zolt::simulator {
namespace {

using tree::token;

/// In an equation that the device's array can hold, no operator stands below one that binds more tightly.
enum class binding { assignment, exclusive_or, sum, product, inversion, suffix, name };

// .SETUP is absent because it makes no node; `load_statement` handles it before it looks here.
const std::map<token, node_kind> suffix_kinds = {
    {token::trst, node_kind::trst},         {token::clkf, node_kind::clkf},
    {token::setf, node_kind::setf},         {token::rstf, node_kind::rstf},
    {token::prld, node_kind::prld},         {token::cmbf, node_kind::cmbf},
    {token::t1_input, node_kind::t1_input}, {token::t2_input, node_kind::t2_input},
    {token::s_input, node_kind::s_input},   {token::r_input, node_kind::r_input},
    {token::j_input, node_kind::j_input},   {token::k_input, node_kind::k_input},
    {token::t_input, node_kind::t_input},   {token::turbo, node_kind::turbo},
};

const std::map<token, node_kind> assignment_kinds = {
    {token::registered, node_kind::d_input},
    {token::equals, node_kind::combinatorial},
    {token::latched, node_kind::latch_input},
};

std::optional<binding> binding_of(token kind) {
    switch (kind) {
    case token::xor_op:
    case token::xnor_op: return binding::exclusive_or;
    case token::or_op: return binding::sum;
    case token::and_op: return binding::product;
    case token::not_op: return binding::inversion;
    case token::setup: return binding::suffix;
    case token::identifier:
    case token::vcc:
    case token::gnd: return binding::name;
    default: break;
    }
    if (assignment_kinds.contains(kind))
        return binding::assignment;
    // A literal ranks with the XOR: it may be a whole right side or an operand of an XOR, but
    // inside a sum or a product it is refused.
    if (tree::is_literal(kind))
        return binding::exclusive_or;
    return suffix_kinds.contains(kind) ? std::optional(binding::suffix) : std::nullopt;
}

void check_form(const tree::node& part, binding above, support::reporter& log) {
    const auto own = binding_of(part.token);
    if (!own)
        log.fatal(message::token_not_simulated, static_cast<int>(part.token));
    // A * (B + C) fails, as a sum ranks below the product above it. Equal ranks pass, so A + (B +
    // C) is accepted.
    if (*own < above)
        log.fatal(message::not_sum_of_products);
    for (const auto& operand : part.children)
        check_form(operand, *own, log);
}

/// A target is a name, perhaps under a suffix, perhaps under an inversion.
void check_target(const tree::node& target, support::reporter& log) {
    const auto& named = target.token == token::not_op ? target.children.at(0) : target;
    if (named.token != token::identifier && binding_of(named.token) != binding::suffix)
        log.fatal(message::token_not_simulated, static_cast<int>(named.token));
}

/// The code that a .SETUP equation gives the Gray counter. Digits beyond those that eight bits need are not read.
std::uint8_t counter_preset(tree::node value) {
    static const std::map<token, std::size_t> digits_read = {
        {token::binary, 8}, {token::octal, 3}, {token::hexadecimal, 2}, {token::decimal, 3}, {token::number, 3}};
    const auto length = digits_read.find(value.token);
    if (length == digits_read.end())
        return 0;
    auto& digits = tree::is_radix(value.token) ? value.children.at(0).text : value.text;
    // The leading digits are kept: binary 101100111 is cut to 10110011, which is 179.
    digits = digits.substr(0, length->second);
    return static_cast<std::uint8_t>(tree::literal_value(value).value_or(0));
}

/// These have no say in the polarity of the signal, so "/Q.J = x" gives J the complement of x.
bool is_paired_input(node_kind kind) {
    return kind == node_kind::j_input || kind == node_kind::k_input || kind == node_kind::s_input ||
           kind == node_kind::r_input;
}

void add_equation(circuit& model, node_kind kind, const tree::equation_target& target, expression function) {
    const int number = model.signals.find(target.signal);
    auto& driven = model.signals[number];
    // The added factor is active low: for a gate pin declared plain it is the pin's complement.
    if (const int gate = model.device.enable_gate_pin; gate != 0 && kind == node_kind::trst)
        function = function.gated_by({gate, !model.signals[gate].inverted});

    auto& equation = model.nodes.add(kind, number);
    equation.function = is_paired_input(kind) && target.inverted ? function.complemented() : std::move(function);
    // For a signal declared as Q, "/Q = x" gives true and "Q = x" false; for one declared as /Q it
    // is the other way round. With a J, K, S or R input the inversion has gone into the function,
    // and counting it here again would apply it twice.
    equation.opposite_polarity = driven.inverted != (target.inverted && !is_paired_input(kind));
    if (number != 0 && gives_polarity(kind))
        driven.equation_inverted = target.inverted;
    if (kind == node_kind::clkf)
        driven.clock_inverted = target.inverted;
}

void load_statement(circuit& model, tree::node statement, support::reporter& log) {
    tree::fold_indices(statement);
    check_form(statement, binding::assignment, log);
    check_target(statement.children.at(0), log);
    const auto target = tree::target_of(statement.children.at(0));
    const auto& value = statement.children.at(1);

    if (target.suffix == token::setup) {
        if (target.signal == gray_counter::macro_name)
            model.counter.preset = counter_preset(value);
        return;
    }
    // Under a suffix the operator plays no part: the suffix alone selects the kind.
    const auto kind =
        target.suffix == token::none ? assignment_kinds.at(statement.token) : suffix_kinds.at(target.suffix);
    if (kind != node_kind::trst || !model.device.ignores_trst)
        add_equation(model, kind, target, {value, model.signals});
}

void copy_equations(circuit& model, int from, int to) {
    const auto& original = model.signals[from];
    for (const auto kind : equation_kinds) {
        const node* given = model.nodes.find(kind, from);
        // TRST is not handed over, which also keeps `add_equation` from gating it a second time. A
        // kind that the receiver already has stays as it is.
        if (!given || kind == node_kind::trst || model.nodes.has(kind, to))
            continue;
        // A kind that gives no polarity goes over as not inverted, since the function of a "/Q.J"
        // was already complemented when it was loaded.
        const bool inverted =
            kind == node_kind::clkf ? original.clock_inverted : gives_polarity(kind) && original.equation_inverted;
        add_equation(model, kind, {model.signals[to].name, token::none, inverted}, given->function);
    }
}

/// A node and the pin that it is paired with are one macrocell, whose equations may be given for either. The minimiser
/// writes them for both, but a design of plain sums does not pass through it.
void complete_output_pairs(circuit& model) {
    const auto is_driven = [&](int signal) { return model.has_register(signal) || model.is_combinatorial(signal); };
    for (int node = 1; node <= model.signals.last_declared(); ++node) {
        const int pin = model.signals.find(model.signals[node].pair);
        // If both are driven, each keeps what it has; if neither is, there is nothing to copy.
        if (model.signals.is_declared_node(node) && model.signals.is_pin(pin) && is_driven(node) != is_driven(pin))
            is_driven(node) ? copy_equations(model, node, pin) : copy_equations(model, pin, node);
    }
}

} // namespace

void load_equations(circuit& model, const tree::block& source, support::reporter& log) {
    // Only the first macro reference is looked at, and the counter's node sits on signal 0.
    if (!source.macrefs.empty() && source.macrefs.front().macro == gray_counter::macro_name)
        model.nodes.add(node_kind::gray_counter, 0);

    const auto is_mark = [](const tree::node& item) { return tree::is_minimize_mark(item.token); };
    for (const auto& section : source.sections) {
        if (section.kind != token::equations)
            continue;
        // An empty section passes this test too, so it ends in the same fatal message as one with
        // nothing but marks.
        if (std::ranges::all_of(section.items, is_mark))
            log.fatal(message::tree_empty_equations);
        for (const auto& item : section.items)
            if (!is_mark(item))
                load_statement(model, item, log);
    }
    if (model.device.family != series::simple)
        complete_output_pairs(model);
}

} // namespace zolt::simulator
