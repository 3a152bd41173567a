/*
 * Turns cells back into equation statements and reports how the size of each equation has changed.
 * write_cell appends to a list that several cells can share, and add_equations_section then puts
 * such a list into a block as one section. report_cell goes through the slots in the same order
 * but leaves the cell alone and writes notes to the log.
 */
#include "zoltmin/stage/write.hpp"

#include "zoltmin/stage/expressions.hpp"
#include "zoltmin/stage/labels.hpp"

namespace zolt::minimiser {
namespace {

using tree::token;

constexpr std::size_t label_width = 18;

tree::node right_side(const equation& eq, const design_signals& signals) {
    auto expression = terms_to_expression(eq.logic.terms, eq.logic.inputs, signals);
    if (eq.xor_input)
        expression = make_node(token::xor_op, terms_to_expression(eq.xor_input->terms, eq.xor_input->inputs, signals),
                               std::move(expression));
    // The inverter goes on last and so covers the whole side: A*B with C on the gate becomes VCC
    // xor (C xor A*B).
    if (eq.inverter)
        expression = make_node(token::xor_op, tree::leaf(token::vcc), std::move(expression));
    return expression;
}

void report_equation(const equation& eq, const tree::declaration& signal, support::reporter& log) {
    auto label = (eq.true_form ? "" : "/") + label_of(signal.name, eq, xor_side::left).with_word();
    // Pads a short label and cuts a longer one, so that each takes 18 characters.
    label.resize(label_width, ' ');

    // For these two suffixes a signal declared inverted turns the sign round, so its true form
    // shows as "-". With other suffixes the declaration has no say.
    const bool seen_at_pin = eq.suffix == token::none || eq.suffix == token::t_input;
    const auto sign = [&](bool true_form) { return true_form != (seen_at_pin && signal.inverted) ? "+" : "-"; };
    const auto* sign_before = sign(eq.requested_true_form);
    const auto* sign_after = sign(eq.true_form);
    const int before = eq.given_terms;
    const int after = eq.size();

    // The order of the tests matters. A changed form is asked about before equal counts, or 5
    // terms of one form that became 5 of another in the same polarity would be reported as already
    // minimal.
    if (!eq.minimise && before == after)
        log.note(message::kept, label, after, sign_after);
    else if (!eq.minimise)
        log.note(message::rewritten, label, before, sign_before, after, sign_after);
    else if (eq.given_form != eq.form())
        log.note(message::form_changed, label, eq.given_form.name(), before, sign_before, eq.form().name(), after,
                 sign_after);
    else if (before == after && eq.requested_true_form == eq.true_form)
        log.note(message::already_minimal, label, after, sign_after);
    else
        log.note(message::minimised, label, before, sign_before, after, sign_after);
}

} // namespace

void write_cell(const cell& source, const design_signals& signals, std::vector<tree::node>& statements) {
    for (const slot which : all_slots) {
        const auto& eq = source[which];
        if (!eq)
            continue;
        const auto target = [&](bool true_form) {
            return tree::target_node({signals.name(source.signal()), eq->suffix, !true_form});
        };
        statements.push_back(make_node(eq->assignment, target(eq->true_form), right_side(*eq, signals)));
        // The opposite sum has no input table of its own. Its terms are read through the table of
        // logic, so a change to that table must carry both along.
        if (eq->opposite)
            statements.push_back(make_node(eq->assignment, target(!eq->true_form),
                                           terms_to_expression(*eq->opposite, eq->logic.inputs, signals)));
    }
}

void report_cell(const cell& source, const stage_context& context) {
    for (const slot which : all_slots)
        if (source.has(which))
            report_equation(*source[which], context.signals[source.signal()], context.log);
}

// An empty list leaves the block as it is; otherwise the new section goes in front of those
// already there.
void add_equations_section(tree::block& block, std::vector<tree::node> statements) {
    if (!statements.empty())
        block.sections.insert(block.sections.begin(), {.kind = token::equations, .items = std::move(statements)});
}

} // namespace zolt::minimiser
