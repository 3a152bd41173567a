#include "simulator/network/signal_roles.hpp"

#include "simulator/network/log_lists.hpp"

namespace zolt::simulator {
namespace {

/// A device with a global set and reset has no use for a constant one.
void warn_of_ties(const circuit& design, node_kind kind, std::string_view word, support::reporter& log) {
    if (design.device.global_pin == 0)
        return;
    for (const node* equation : design.nodes.all(kind)) {
        const auto& name = design.signals[equation->signal].name;
        if (name == tree::nc_name)
            return;
        const auto constant = equation->function.sole_constant();
        if (!constant)
            continue;
        log.warning(support::either<message::control_tied_high, message::control_tied_low>(constant == truth::yes),
                    name, word);
        if (equation->signal == design.device.global_pin)
            return;
    }
}

void note_uses(circuit& design, const node& equation) {
    const bool is_clock = equation.kind == node_kind::clkf;
    for (const int operand : equation.function.signals())
        (is_clock ? design.signals[operand].in_clock_equation : design.signals[operand].used_otherwise) = true;
    if (!is_clock)
        design.signals[equation.signal].used_otherwise = true;
    else if (const auto clock = equation.function.sole_literal())
        design.signals[clock->signal].is_clock = true;
}

} // namespace

void assign_roles(circuit& design, support::reporter& log) {
    warn_of_ties(design, node_kind::setf, "SETF", log);
    warn_of_ties(design, node_kind::rstf, "RSTF", log);

    for (const int pin : design.device.clock_pins)
        design.signals[pin].dedicated_clock = true;
    for (const node* equation : design.nodes.equations())
        note_uses(design, *equation);

    std::vector<std::string> conflicts;
    for (int number = 1; number <= design.signals.last_named(); ++number)
        if (const auto& each = design.signals[number]; each.in_clock_equation && each.used_otherwise)
            conflicts.push_back(each.name);
    if (conflicts.empty())
        log.write("\n\n");
    warn_with_names(log, message::clock_used_as_data, conflicts);
}

void mark_directions(circuit& design) {
    constexpr std::array other_drivers{node_kind::combinatorial, node_kind::t1_input, node_kind::t2_input,
                                       node_kind::turbo, node_kind::cmbf};
    for (int number = 1; number <= design.signals.last_named(); ++number) {
        const bool driven = design.has_register(number) || design.nodes.find_first(other_drivers, number);
        design.signals[number].direction = design.nodes.has(node_kind::trst, number) ? direction::three_state
                                           : driven                                  ? direction::output
                                                                                     : direction::input;
    }
}

} // namespace zolt::simulator
