/*
 * Switches equations between X = f and /X = g, by complementing the sum or by flipping the
 * exclusive-or gate. Outputs pass two steps around minimising: planning fixes the form or sets
 * both_polarities to leave it open, and settling turns the result into the demanded form. Both
 * steps ask demanded_form about a plain output, so they agree on the goal. Control inputs go
 * through force_true_forms, which does not use the gate.
 */
#include "zoltmin/stage/polarity.hpp"

namespace zolt::minimiser {
namespace {

using tree::token;

/// The same function under the other target. When this throws, nothing has changed.
void complement_form(equation& eq, stage_context& context) {
    // The swap keeps the former terms as the new opposite, so a second call undoes the first.
    // Without an opposite, a*b becomes /a + /b, computed before the form flips.
    if (eq.opposite)
        std::swap(eq.logic.terms, *eq.opposite);
    else
        eq.logic.terms = context.algebra(eq.logic.inputs).terms_not(eq.logic.terms);
    eq.true_form = !eq.true_form;
}

/// The same, but by the exclusive-or gate where there is one, which leaves the sum as it is.
void change_form(equation& eq, int signal, stage_context& context) {
    // The complement of a constant is again a constant, so the gate would save nothing there.
    if (!context.device.has_xor || context.signals.is_input_register(signal) || is_constant(eq.logic.terms))
        return complement_form(eq, context);
    eq.true_form = !eq.true_form;
    eq.inverter = !eq.inverter;
}

/// The form that the polarity option demands of an output; nothing when either will do.
std::optional<bool> demanded_form(const equation& eq, int signal, const stage_context& context) {
    // For a signal declared inverted, active_high demands /X = g, the form for which
    // is_active_high holds.
    const bool declared_high = !context.signals[signal].inverted;
    switch (context.options.polarity) {
    case polarity_mode::active_high: return declared_high;
    case polarity_mode::active_low: return !declared_high;
    case polarity_mode::as_written: return eq.requested_true_form;
    case polarity_mode::smaller: break;
    }
    // The gate can turn a smaller sum back into the written form at no cost in terms, so that form
    // is demanded even in this mode.
    const bool gate_restores_it = context.device.has_xor && !context.options.complement_targets;
    return gate_restores_it ? std::optional(eq.requested_true_form) : std::nullopt;
}

void plan_equation(equation& eq, int signal, stage_context& context) {
    const bool is_free = !context.device.polarity_is_visible;
    if (eq.suffix == token::clkf) {
        eq.both_polarities = context.device.inverts_clocks;
    } else if (eq.suffix == token::t_input) {
        eq.both_polarities = is_free;
    } else if (eq.suffix == token::none) {
        const auto demanded = demanded_form(eq, signal, context);
        eq.both_polarities = is_free || !demanded;
        // When both_polarities is false, demanded holds a value. Complementing now lets the
        // minimiser work on the sum that will be built.
        if (!eq.both_polarities && eq.true_form != *demanded)
            complement_form(eq, context);
    }
}

} // namespace

bool is_active_high(const equation& eq, int signal, const design_signals& signals) {
    return eq.true_form != signals[signal].inverted;
}

void force_true_forms(cell& target, stage_context& context) {
    for (const slot which : {slot::r, slot::s, slot::j, slot::k, slot::clock, slot::set, slot::reset, slot::enable}) {
        auto& eq = target[which];
        if (eq && !eq->true_form && !(which == slot::clock && context.device.inverts_clocks))
            complement_form(*eq, context);
    }
}

void plan_output_polarity(cell& target, stage_context& context) {
    for (const slot which : all_slots)
        if (auto& eq = target[which]; eq && eq->minimise)
            plan_equation(*eq, target.signal(), context);
}

void settle_output_polarity(equation& eq, int signal, stage_context& context) {
    if (!eq.minimise || (eq.suffix != token::none && eq.suffix != token::t_input))
        return;
    // With nothing demanded, the form the minimiser chose stays. A toggle input goes back to the
    // form it was requested in.
    const auto demanded = eq.suffix == token::none ? demanded_form(eq, signal, context) : eq.requested_true_form;
    if (demanded && eq.true_form != *demanded)
        change_form(eq, signal, context);
}

void warn_of_changed_polarity(const equation& eq, int signal, const stage_context& context) {
    if (context.device.polarity_is_visible && eq.suffix == token::none && eq.true_form != eq.requested_true_form)
        context.log.warning(message::polarity_changed, context.signals.name(signal));
}

} // namespace zolt::minimiser
