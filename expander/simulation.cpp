// The simulator knows only signals. So a state in a list of operands becomes the levels of its bits, and a condition
// of IF or WHILE that names states or CONDITIONS becomes a sum of products. All else stays as it is written.

#include "expander/converter.hpp"
#include "expander/expansion.hpp"
#include "lib/tree/indices.hpp"

#include <algorithm>
#include <span>

namespace zolt::expander {
namespace {

using tree::node;
using tree::token;

/// The first state or condition in a tree, or null.
const node* machine_name_in(const node& root) {
    // A node is tested before its children, so a caller can tell by the address whether the
    // operand itself is the name or only contains it.
    if (is_state(root) || root.token == token::condition_name)
        return &root;
    for (const auto& child : root.children)
        if (const auto* found = machine_name_in(child))
            return found;
    return nullptr;
}

void append_state_bits(const std::string& name, const machine& coded, std::vector<node>& operands,
                       support::reporter& log) {
    const auto index = coded.find_state(name);
    if (!index)
        log.warning(message::simulated_state_has_no_code, name);
    // An unknown state is warned of and goes on with a default cube, so the list still gets one
    // operand for each state bit.
    const cube code = index ? coded.states[*index].code : cube();
    for (std::size_t bit = 0; bit < coded.state_bits.size(); ++bit) {
        auto operand = coded.state_bits[bit].reference();
        // A high field gives the plain signal, a low one its negation, and any other field the
        // signal under a percent node. High, low, open on Q0, Q1, Q2 thus gives Q0, NOT Q0's
        // neighbour Q1, and a percent node over Q2.
        if (code[bit] != field::high)
            operand = make_node(code[bit] == field::low ? token::not_op : token::percent, std::move(operand));
        operands.push_back(std::move(operand));
    }
}

// The list is built anew because one state may become several operands, which take its place in
// the order. A condition name is reported and dropped. A state is accepted only as a whole
// operand, not inside an expression.
void rewrite_operands(node& statement, const machine& coded, support::reporter& log) {
    std::vector<node> operands;
    for (auto& operand : statement.children) {
        const auto* name = machine_name_in(operand);
        if (!name)
            operands.push_back(std::move(operand));
        else if (!is_state(*name))
            log.error(message::condition_as_operand, signal_name(*name), keyword_of(statement.token));
        else if (name == &operand)
            append_state_bits(signal_name(operand), coded, operands, log);
        else
            log.fatal(message::bad_simulation_operand, signal_name(*name), keyword_of(statement.token));
    }
    statement.children = std::move(operands);
}

void normalise_condition(node& condition, const machine& coded, support::reporter& log) {
    // Without this return, conditions of plain signals would be rewritten as well.
    if (!machine_name_in(condition))
        return;
    variable_table variables;
    const auto terms = converter(coded, variables, log).convert(condition);
    condition = variables.expression(terms);
    // A name that survives the conversion is one the simulator could not know, so it is an error.
    if (const auto* left_over = machine_name_in(condition))
        log.error(message::bad_simulation_condition, signal_name(*left_over));
}

} // namespace

void rewrite_simulation(node& statement, const machine& coded, support::reporter& log) {
    // The span refers to the statement's own children, so the nested statements are changed in
    // place.
    std::span body(statement.children);
    switch (statement.token) {
    case token::setf:
    case token::clockf:
    case token::prldf:
    case token::preload:
    case token::check:
    case token::checkq:
    case token::testf:
    case token::trace_on:
    case token::trace_off: return rewrite_operands(statement, coded, log);
    case token::if_statement:
    // The condition is the first child. Falling through drops it from the body, as is done with
    // the first child of a FOR, so that it is not taken for a nested statement.
    case token::while_statement: normalise_condition(body.front(), coded, log); [[fallthrough]];
    case token::for_statement: body = body.subspan(1); break;
    case token::statement_group: break;
    default: return log.error(message::bad_simulation_statement);
    }
    for (auto& nested : body)
        rewrite_simulation(nested, coded, log);
}

} // namespace zolt::expander
