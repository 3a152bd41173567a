/*
 * Walks an expression tree from the bottom up and joins the sums of its operands with the
 * operations on covers. Names of conditions and states are replaced on the way, and any other leaf
 * becomes a literal in the variable table. That table is shared by all calls, so the order of
 * conversion decides the numbering.
 */
#include "expander/converter.hpp"

#include "expander/messages.hpp"
#include "lib/tree/indices.hpp"

namespace zolt::expander {

using tree::token;

cube state_term(const machine& owner, const state& present, variable_table& variables) {
    cube term;
    for (std::size_t bit = 0; bit < owner.state_bits.size(); ++bit)
        term.set(variables.position(owner.state_bits[bit].reference()), present.code[bit]);
    return term;
}

cover converter::convert(const tree::node& expression) {
    // Variables are numbered as they are met, so the left operand must be converted first.
    const auto combine = [&](auto operation) {
        // C++ leaves the order in which arguments are evaluated open, so the left result needs a
        // variable of its own.
        const auto left = convert(expression.children[0]);
        return operation(left, convert(expression.children[1]));
    };
    switch (expression.token) {
    case token::vcc: return {cube()};
    case token::gnd: return {};
    case token::not_op: return sop_not(convert(expression.children[0]));
    case token::and_op: return combine(sop_and);
    case token::or_op: return combine(sop_or);
    case token::xor_op: return combine(sop_xor);
    case token::xnor_op: return combine(sop_xnor);
    case token::condition_name: return condition(signal_name(expression));
    case token::power_up:
    case token::state_name: return state_named(signal_name(expression));
    default: return {variables_.literal(expression, field::high)};
    }
}

cover converter::condition(const std::string& name) {
    const auto definition = machine_.conditions.find(name);
    if (definition == machine_.conditions.end()) {
        log_.error(message::undefined_condition, name);
        return {};
    }
    // The entry goes in without a value before its definition is converted. If A uses B and B uses
    // A, the inner A finds that empty entry, reports the circle and counts as false. Nested calls
    // may add entries meanwhile, since insertion into a std::map leaves references valid.
    const auto [entry, is_new] = conditions_.try_emplace(name);
    if (is_new)
        entry->second = convert(definition->second);
    else if (!entry->second)
        log_.error(message::circular_condition, name);
    return entry->second.value_or(cover());
}

cover converter::state_named(const std::string& name) {
    const auto index = machine_.find_state(name);
    if (!index || !machine_.states[*index].has_code) {
        log_.error(message::condition_on_uncoded_state, name);
        return {};
    }
    return {state_term(machine_, machine_.states[*index], variables_)};
}

} // namespace zolt::expander
