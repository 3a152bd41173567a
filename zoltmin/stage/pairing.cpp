/*
 * Folds the equations of a node into those of the pin it is paired with, and later derives the
 * node's copies from the finished pin. The merge first settles whether the node carries the
 * complement, looking at plain equations, then toggles, then crossed J/K or S/R inputs. If so, the
 * node's equations are turned round before they are compared slot by slot. Mirroring applies the
 * same turn to the pin's copies, so it needs the paired_node that the merge returned.
 */
#include "zoltmin/stage/pairing.hpp"

#include "zoltmin/stage/exclusive_or.hpp"
#include "zoltmin/stage/labels.hpp"

namespace zolt::minimiser {
namespace {

/// Where a signal must be 1, and where 0.
struct value_sets {
    term_list ones;
    term_list zeros;

    value_sets complemented() const { return {zeros, ones}; }
    // A value in neither list is free and agrees with both 0 and 1; only a required 1 against a
    // required 0 counts.
    bool agrees_with(const value_sets& other) const {
        return are_disjoint(ones, other.zeros) && are_disjoint(zeros, other.ones);
    }
};

// Two results can be compared only if both calls were given the same input table, because the
// terms are rebuilt over it.
value_sets sets_of(const equation& given, input_table& inputs, stage_context& context) {
    const auto eq = given.xor_input ? join_xor_halves(given, context) : given;
    value_sets sets{rebuild_terms(eq.logic.terms, eq.logic.inputs, inputs), {}};
    sets.zeros = eq.opposite ? rebuild_terms(*eq.opposite, eq.logic.inputs, inputs)
                             : context.algebra(inputs).terms_not(sets.ones);
    // An inverted target and an inverter cancel out.
    return eq.true_form != eq.inverter ? sets : sets.complemented();
}

// Polarity is not compared: equal sums can still stand for opposite signals.
bool same_sums(const equation& a, const equation& b) {
    return a.logic == b.logic && a.xor_input == b.xor_input && a.opposite == b.opposite;
}

/// Whether a node's equation gives the complement of its pin's. When it gives neither that nor the same, the node
/// takes the pin's right side under its own target.
bool gives_complement(const equation& pin, const equation& node, stage_context& context) {
    const bool targets_differ = pin.true_form != node.true_form;
    if (same_sums(pin, node))
        return targets_differ != (pin.inverter != node.inverter);
    input_table inputs;
    const auto of_pin = sets_of(pin, inputs, context);
    const auto of_node = sets_of(node, inputs, context);
    const bool equal = of_pin.agrees_with(of_node);
    // Free values can let the node agree with both the pin and its complement, or it may agree
    // with neither; then the targets alone decide.
    return equal == of_pin.agrees_with(of_node.complemented()) ? targets_differ : !equal;
}

/// A register whose set and reset inputs are those of another, crossed over, holds its complement.
bool inputs_are_crossed(const cell& pin, const cell& node, slot set, slot reset) {
    // With all four sums alike, crossed and uncrossed fit equally, and the inequality settles for
    // uncrossed.
    return pin.has(set) && pin.has(reset) && node.has(set) && node.has(reset) && !same_sums(*pin[set], *node[set]) &&
           same_sums(*pin[set], *node[reset]) && same_sums(*pin[reset], *node[set]);
}

bool node_is_complemented(const cell& pin, const cell& node, stage_context& context) {
    for (const slot which : {slot::plain, slot::plain_xor})
        if (pin.has(which) && node.has(which))
            return gives_complement(*pin[which], *node[which], context);
    // A register and its complement toggle on the same condition, so the T sums tell nothing and
    // only the targets are compared.
    for (const slot which : {slot::toggle, slot::toggle_xor})
        if (pin.has(which) && node.has(which))
            return pin[which]->true_form != node[which]->true_form;
    return inputs_are_crossed(pin, node, slot::j, slot::k) || inputs_are_crossed(pin, node, slot::s, slot::r);
}

void cross_inputs(cell& target, slot set, slot reset) {
    if (!target.has(set) || !target.has(reset))
        return;
    std::swap(target[set], target[reset]);
    // The suffix belongs to the slot, so it is swapped back: what was the J equation goes on as
    // the K equation with K's suffix.
    std::swap(target[set]->suffix, target[reset]->suffix);
}

/// Makes the equations describe the complement of their signal.
void complement_cell(cell& target) {
    for (const slot which : d_and_t_slots) {
        if (auto& eq = target[which]) {
            eq->true_form = !eq->true_form;
            eq->requested_true_form = !eq->requested_true_form;
        }
    }
    cross_inputs(target, slot::j, slot::k);
    cross_inputs(target, slot::s, slot::r);
}

/// What the pin's equation leaves free, the node's may fix, and one macrocell has to satisfy both.
void narrow_free_values(equation& pin, const equation& node, stage_context& context) {
    if (!pin.opposite || same_sums(pin, node))
        return;
    auto& inputs = pin.logic.inputs;
    const auto of_node = sets_of(node, inputs, context);
    const auto fixed = pin.true_form ? of_node : of_node.complemented();
    if (!fixed.agrees_with({pin.logic.terms, *pin.opposite}))
        return;
    // Whatever the node requires joins the pin's ones or zeros, leaving free only what both leave
    // free. If the pin is 1 for A and 0 for !A & B, and the node is 1 for A # !B, then !A & !B
    // becomes a 1.
    pin.logic.terms = context.algebra(inputs).terms_or(pin.logic.terms, fixed.ones);
    pin.opposite = context.algebra(inputs).terms_or(*pin.opposite, fixed.zeros);
}

} // namespace

paired_node merge_pair_equations(cell& pin, cell node, stage_context& context) {
    const paired_node result{node.signal(), node_is_complemented(pin, node, context)};
    if (result.complemented)
        complement_cell(node);

    const auto& pin_name = context.signals.name(pin.signal());
    const auto& node_name = context.signals.name(node.signal());
    for (const slot which : all_slots) {
        auto& of_pin = pin[which];
        auto& of_node = node[which];
        if (which == slot::enable) {
            if (of_node)
                context.log.error(message::enable_on_node, node_name);
        } else if (of_pin && of_node) {
            if (of_pin->assignment != of_node->assignment || of_pin->suffix != of_node->suffix)
                context.log.fatal(message::pair_disagrees, pin_name, node_name);
            narrow_free_values(*of_pin, *of_node, context);
        } else if (of_node) {
            context.log.note(message::moved_to_pin, target_text({pin_name, of_node->suffix}));
            of_pin = std::move(of_node);
        } else if (of_pin) {
            // Only the note is written here; the copy itself is made by mirror_pin_equations once
            // the pin is finished.
            context.log.note(message::copied_to_node, target_text({node_name, of_pin->suffix}));
        }
    }
    return result;
}

cell mirror_pin_equations(const cell& pin, paired_node node) {
    cell mirror(node.signal);
    for (const slot which : all_slots)
        if (which != slot::enable)
            mirror[which] = pin[which];
    if (node.complemented)
        complement_cell(mirror);
    return mirror;
}

} // namespace zolt::minimiser
