/*
 * Works out from the equations which signals serve as clocks, which carry data and which way each
 * one is driven. `assign_roles` lets each equation mark the signals it touches and compares the
 * marks once all are in; `mark_directions` looks up which driving nodes a signal has.
 */
#include "simulator/network/signal_roles.hpp"

#include "simulator/basics/log_lists.hpp"

namespace zolt::simulator {
namespace {

/// A device with a global set and reset has no use for a constant one.
void warn_of_ties(const circuit& model, node_kind kind, std::string_view word, support::reporter& log) {
    if (model.device.global_pin == 0)
        return;
    for (const node* equation : model.nodes.all(kind)) {
        const auto& name = model.signals[equation->signal].name;
        if (name == tree::nc_name)
            return;
        const auto constant = equation->function.sole_constant();
        if (!constant)
            continue;
        log.warning(support::either<message::control_tied_high, message::control_tied_low>(constant == truth::yes),
                    name, word);
        // Once the global signal's own constant equation has been reported, the remaining ones of
        // this kind are passed over.
        if (equation->signal == model.device.global_pin)
            return;
    }
}

void note_uses(circuit& model, const node& equation) {
    // If the clock equation of Q is CLK alone and its data equation reads A, then CLK gets
    // `in_clock_equation` and `is_clock`, while A and Q get `used_otherwise`. A clock equation
    // with two operands marks both with `in_clock_equation` but neither with `is_clock`.
    const bool is_clock = equation.kind == node_kind::clkf;
    for (const int operand : equation.function.signals())
        (is_clock ? model.signals[operand].in_clock_equation : model.signals[operand].used_otherwise) = true;
    if (!is_clock)
        model.signals[equation.signal].used_otherwise = true;
    else if (const auto clock = equation.function.sole_literal())
        model.signals[clock->signal].is_clock = true;
}

} // namespace

void assign_roles(circuit& model, support::reporter& log) {
    warn_of_ties(model, node_kind::setf, "SETF", log);
    warn_of_ties(model, node_kind::rstf, "RSTF", log);

    for (const int pin : model.device.clock_pins)
        model.signals[pin].dedicated_clock = true;
    for (const node* equation : model.nodes.equations())
        note_uses(model, *equation);

    // The marks are complete only now: a signal may be read as a clock first and as data by a
    // later equation.
    std::vector<std::string> conflicts;
    for (int number = 1; number <= model.signals.last_named(); ++number)
        if (const auto& each = model.signals[number]; each.in_clock_equation && each.used_otherwise)
            conflicts.push_back(each.name);
    if (conflicts.empty())
        log.write("\n\n");
    warn_with_names(log, message::clock_used_as_data, conflicts);
}

void mark_directions(circuit& model) {
    constexpr std::array other_drivers{node_kind::combinatorial, node_kind::t1_input, node_kind::t2_input,
                                       node_kind::turbo, node_kind::cmbf};
    for (int number = 1; number <= model.signals.last_named(); ++number) {
        const bool driven = model.has_register(number) || model.nodes.find_first(other_drivers, number);
        // The output enable is asked for first, so a registered signal that has one is
        // `three_state`, not `output`.
        model.signals[number].direction = model.nodes.has(node_kind::trst, number) ? direction::three_state
                                          : driven                                 ? direction::output
                                                                                   : direction::input;
    }
}

} // namespace zolt::simulator
