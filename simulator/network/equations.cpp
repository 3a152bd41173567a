#include "simulator/network/equations.hpp"

#include "lib/tree/equations.hpp"
#include "lib/tree/indices.hpp"
#include "simulator/network/messages.hpp"

#include <map>

namespace zolt::simulator {
namespace {

using tree::token;

/// In an equation that the device's array can hold, no operator stands below one that binds more tightly.
enum class binding { assignment, exclusive_or, sum, product, inversion, suffix, name };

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
    if (tree::is_literal(kind))
        return binding::exclusive_or;
    return suffix_kinds.contains(kind) ? std::optional(binding::suffix) : std::nullopt;
}

void check_form(const tree::node& part, binding above, support::reporter& log) {
    const auto own = binding_of(part.token);
    if (!own)
        log.fatal(message::token_not_simulated, static_cast<int>(part.token));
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
    digits = digits.substr(0, length->second);
    return static_cast<std::uint8_t>(tree::literal_value(value).value_or(0));
}

/// These have no say in the polarity of the signal, so "/Q.J = x" gives J the complement of x.
bool is_paired_input(node_kind kind) {
    return kind == node_kind::j_input || kind == node_kind::k_input || kind == node_kind::s_input ||
           kind == node_kind::r_input;
}

void add_equation(circuit& design, node_kind kind, const tree::equation_target& target, expression function) {
    const int number = design.signals.find(target.signal);
    auto& driven = design.signals[number];
    if (const int gate = design.device.enable_gate_pin; gate != 0 && kind == node_kind::trst)
        function = function.gated_by({gate, !design.signals[gate].inverted});

    auto& equation = design.nodes.add(kind, number);
    equation.function = is_paired_input(kind) && target.inverted ? function.complemented() : std::move(function);
    equation.opposite_polarity = driven.inverted != (target.inverted && !is_paired_input(kind));
    if (number != 0 && gives_polarity(kind))
        driven.equation_inverted = target.inverted;
    if (kind == node_kind::clkf)
        driven.clock_inverted = target.inverted;
}

void load_statement(circuit& design, tree::node statement, support::reporter& log) {
    tree::fold_indices(statement);
    check_form(statement, binding::assignment, log);
    check_target(statement.children.at(0), log);
    const auto target = tree::target_of(statement.children.at(0));
    const auto& value = statement.children.at(1);

    if (target.suffix == token::setup) {
        if (target.signal == gray_counter::macro_name)
            design.counter.preset = counter_preset(value);
        return;
    }
    const auto kind =
        target.suffix == token::none ? assignment_kinds.at(statement.token) : suffix_kinds.at(target.suffix);
    if (kind != node_kind::trst || !design.device.ignores_trst)
        add_equation(design, kind, target, {value, design.signals});
}

void copy_equations(circuit& design, int from, int to) {
    const auto& model = design.signals[from];
    for (const auto kind : equation_kinds) {
        const node* given = design.nodes.find(kind, from);
        if (!given || kind == node_kind::trst || design.nodes.has(kind, to))
            continue;
        const bool inverted =
            kind == node_kind::clkf ? model.clock_inverted : gives_polarity(kind) && model.equation_inverted;
        add_equation(design, kind, {design.signals[to].name, token::none, inverted}, given->function);
    }
}

/// A node and the pin that it is paired with are one macrocell, whose equations may be given for either. The minimiser
/// writes them for both, but a design of plain sums does not pass through it.
void complete_output_pairs(circuit& design) {
    const auto is_driven = [&](int signal) { return design.has_register(signal) || design.is_combinatorial(signal); };
    for (int node = 1; node <= design.signals.last_declared(); ++node) {
        const int pin = design.signals.find(design.signals[node].pair);
        if (design.signals.is_declared_node(node) && design.signals.is_pin(pin) && is_driven(node) != is_driven(pin))
            is_driven(node) ? copy_equations(design, node, pin) : copy_equations(design, pin, node);
    }
}

} // namespace

void load_equations(circuit& design, const tree::block& source, support::reporter& log) {
    if (!source.macrefs.empty() && source.macrefs.front().macro == gray_counter::macro_name)
        design.nodes.add(node_kind::gray_counter, 0);

    const auto is_mark = [](const tree::node& item) { return tree::is_minimize_mark(item.token); };
    for (const auto& section : source.sections) {
        if (section.kind != token::equations)
            continue;
        if (std::ranges::all_of(section.items, is_mark))
            log.fatal(message::tree_empty_equations);
        for (const auto& item : section.items)
            if (!is_mark(item))
                load_statement(design, item, log);
    }
    if (design.device.family != series::simple)
        complete_output_pairs(design);
}

} // namespace zolt::simulator
