/*
 * Adds to a cell the other D and T forms of its register, so that a later choice has rivals to
 * compare. The converter counts the definitions, multiplies out the exclusive-or pairs it was
 * given, then turns JK or SR inputs into a D form or crosses between D and T. A crossing takes the
 * exclusive-or of an equation with the register's present state. is_sequential stands apart and
 * judges a cell by the forms it holds.
 */
#include "zoltmin/stage/register_forms.hpp"

#include "zoltmin/stage/exclusive_or.hpp"

#include <algorithm>

namespace zolt::minimiser {
namespace {

using tree::token;

// The result is 1 when the register holds `value`. With a complemented feedback, asking for a held
// 1 gives the literal /signal.
term_list state_terms(input_table& inputs, feedback present, bool value) {
    return literal_terms(inputs, present.signal, value != present.complemented);
}

/// The T form of a D equation, or the D form of a T equation, as an exclusive-or with the present state. Values that
/// the design left free are taken as 0.
equation xor_with_state(equation source, feedback present) {
    source.suffix = source.suffix == token::t_input ? token::none : token::t_input;
    source.assignment = token::registered;
    // The opposite terms belong to the function before the conversion and do not fit the new one.
    source.opposite.reset();
    auto& state = source.xor_input.emplace();
    // From D = f comes T = Q :+: f. From /D = g comes T = /Q :+: g, because inverting both
    // operands changes nothing; hence the state literal follows true_form.
    state.terms = state_terms(state.inputs, present, source.true_form);
    order_xor_inputs(source);
    return source;
}

/// The D form of a register with a set and a reset input. Both are in true form.
equation d_from_inputs(const equation& set, const equation& reset, feedback present, stage_context& context) {
    equation toggle{.suffix = token::t_input,
                    .logic = {reset.logic.inputs, {}},
                    .given_form = set.given_form,
                    .given_terms = set.given_terms + reset.given_terms};
    // The table starts as a copy of the reset's inputs, so the reset terms fit as they are, while
    // the set terms must be renumbered.
    auto& inputs = toggle.logic.inputs;
    const auto algebra = context.algebra(inputs);
    const auto set_terms = rebuild_terms(set.logic.terms, set.logic.inputs, inputs);
    // The register toggles when it is set while 0 or reset while 1. Set alone gives T = /Q and so
    // D = 1; both inputs at 1 give T = /Q + Q = 1 and so D = /Q.
    auto rises = algebra.terms_and(set_terms, state_terms(inputs, present, false));
    auto falls = algebra.terms_and(reset.logic.terms, state_terms(inputs, present, true));
    toggle.logic.terms = algebra.terms_or(std::move(rises), std::move(falls));

    auto result = xor_with_state(std::move(toggle), present);
    improve_xor_pair(result, context);
    return result;
}

class converter {
public:
    converter(cell& target, feedback present, stage_context& context)
        : cell_(target), present_(present), context_(context) {}

    void convert() {
        const int d_forms = cell_.has(slot::plain) + cell_.has(slot::plain_xor);
        const int t_forms = cell_.has(slot::toggle) + cell_.has(slot::toggle_xor);
        const bool jk = cell_.has(slot::j) && cell_.has(slot::k);
        const bool sr = cell_.has(slot::s) && cell_.has(slot::r);
        const int definitions = d_forms + t_forms + jk + sr;
        // One D and one T equation of a register may stand side by side; they are multiplied out
        // but not converted. J with K, or S with R, counts only as a complete pair. With no
        // definition at all the steps below find nothing to do.
        const bool d_and_t = definitions == 2 && d_forms == 1 && t_forms == 1 && is_d_register();

        const auto& name = context_.signals.name(cell_.signal());
        if (definitions == 0)
            context_.log.warning(message::no_definition, name);
        else if (definitions > 1 && !d_and_t)
            context_.log.fatal(message::several_definitions, name);

        multiply_out(slot::plain_xor);
        multiply_out(slot::toggle_xor);
        if (d_and_t)
            return;
        if (jk)
            convert_two_inputs(*cell_[slot::j], *cell_[slot::k]);
        else if (sr)
            convert_two_inputs(*cell_[slot::s], *cell_[slot::r]);
        else if (t_forms == 1 && converts_to(register_choice::d))
            add_other_type(slot::toggle);
        else if (is_d_register() && converts_to(register_choice::t))
            add_other_type(slot::plain);
    }

private:
    bool is_d_register() const {
        const auto& eq = cell_[cell_.has(slot::plain) ? slot::plain : slot::plain_xor];
        return eq && eq->assignment == token::registered;
    }

    bool converts_to(register_choice type) const {
        const auto [choice, only_jk_and_sr] = context_.options.registers;
        return !only_jk_and_sr && (choice == type || choice == register_choice::smaller);
    }

    void multiply_out(slot pair) {
        if (cell_.has(pair) && cell_[pair]->minimise)
            cell_.store(join_xor_halves(*cell_[pair], context_));
    }

    /// From D to both T forms or from T to both D forms, and back from there to the exclusive-or form of the source.
    void add_other_type(slot source) {
        // From D, plain gives toggle_xor, which is multiplied out into toggle, from which
        // plain_xor follows. xor_with_state copies the minimise flag tested below, so multiply_out
        // does not skip the pair.
        const bool from_d = source == slot::plain;
        if (!cell_.has(source) || !cell_[source]->minimise || cell_[source]->suffix == token::d_input)
            return;
        cell_.store(xor_with_state(*cell_[source], present_));
        multiply_out(from_d ? slot::toggle_xor : slot::plain_xor);
        // A pair that is already there, given by the design or made from two inputs, is not
        // overwritten.
        if (!cell_.has(from_d ? slot::plain_xor : slot::toggle_xor))
            cell_.store(xor_with_state(*cell_[from_d ? slot::toggle : slot::plain], present_));
    }

    void convert_two_inputs(const equation& set, const equation& reset) {
        if (context_.options.registers.choice == register_choice::as_written || !set.minimise || !reset.minimise)
            return;
        cell_.store(d_from_inputs(set, reset, present_, context_));
        multiply_out(slot::plain_xor);
        add_other_type(slot::plain);
    }

    cell& cell_;
    feedback present_;
    stage_context& context_;
};

} // namespace

void convert_register_types(cell& target, feedback present, stage_context& context) {
    converter(target, present, context).convert();
}

bool is_sequential(const cell& target, stage_context& context) {
    // The first filled slot decides for all the D and T forms.
    for (const slot which : d_and_t_slots)
        if (target.has(which))
            return target[which]->form().kind != storage::combinatorial;
    if (target.has(slot::j) != target.has(slot::k))
        context.log.fatal(message::lone_jk_input, context.signals.name(target.signal()));
    if (!target.has(slot::j) && target.has(slot::s) != target.has(slot::r))
        context.log.fatal(message::lone_sr_input, context.signals.name(target.signal()));
    return target.has(slot::j) || target.has(slot::s);
}

} // namespace zolt::minimiser
