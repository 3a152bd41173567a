/*
 * Answers what the pairing steps ask about pins, nodes and equations. The searches run anew on
 * each call, so they see pairs dropped and equations stored by earlier steps. Signals driven by
 * state machines are the exception: they have no equations here yet, so a fixed set of names
 * stands in for them.
 */
#include "bpp/pair_context.hpp"

#include <algorithm>

namespace zolt::bpp {
namespace {

using tree::node;
using tree::token;

/// The signal of an expression that is one signal, perhaps inverted; else null.
const std::string* lone_signal(const node& expression) {
    // Only one inversion is looked through: A and /A both give A, while an inverted product of two
    // signals gives null.
    const auto& operand = expression.token == token::not_op ? expression.children.front() : expression;
    return operand.token == token::identifier ? &operand.text : nullptr;
}

} // namespace

bool pairing_context::pairs_freely() const {
    return device.record().code == support::unplaced_device_code;
}

bool pairing_context::inputs_lack_reset() const {
    const auto* model = device.zolt_model();
    return device.routes_outputs() || (model && model->arch().odd_cells_input_only());
}

void pairing_context::for_each_pair(const std::function<void(const std::string&)>& check) const {
    for (int position = 1; position <= pins.size(); ++position) {
        try {
            if (pins.at(position).is_paired())
                check(std::string(pins.at(position).name));
        } catch (const support::step_abandoned&) {
            // Counted, so no result is written; the other pairs may have errors of their own to show.
        }
    }
}

// Positions count from 1, which leaves 0 to mean that none is free. The order of the list decides
// which free pin is taken.
int pairing_context::free_pin(const std::vector<int>& numbers) const {
    const auto found = std::ranges::find_if(numbers, [&](int pin) { return pins.is_free(pin); });
    return found == numbers.end() ? 0 : *found;
}

int pairing_context::free_node(const std::vector<int>& numbers) const {
    // The list holds node numbers, but the pin table works by position, so each is converted for
    // the test, and the result is a position as well.
    const auto found =
        std::ranges::find_if(numbers, [&](int node) { return pins.is_free(pins.position_of_node(node)); });
    return found == numbers.end() ? 0 : pins.position_of_node(*found);
}

const equation* equation_context::value_equation(const std::string& signal) const {
    for (const auto* candidate : equations.of(signal))
        if (!candidate->is_control())
            return candidate;
    return nullptr;
}

const equation* equation_context::own_equation(const std::string& signal) const {
    // The order matters to callers that read the operator of the result: a signal with no value
    // equation but both set and reset yields its reset.
    for (const auto* found :
         {value_equation(signal), equations.find(signal, token::rstf), equations.find(signal, token::setf)})
        if (found)
            return found;
    return nullptr;
}

bool equation_context::is_driven(const std::string& signal) const {
    return own_equation(signal) || driven_by_states.contains(signal);
}

bool equation_context::has_set_or_reset(const std::string& signal) const {
    return equations.find(signal, token::setf) || equations.find(signal, token::rstf);
}

const std::string* equation_context::copied_signal(const equation& candidate) const {
    const auto suffix = candidate.target.suffix;
    const auto* source =
        suffix == token::none || suffix == token::t_input ? lone_signal(candidate.expression) : nullptr;
    // A pin that copies a signal does not count, as the target must be a node.
    return source && pins[candidate.target.signal].is_node() ? source : nullptr;
}

std::vector<const equation*> equation_context::copies_of(const std::string& signal) const {
    std::vector<const equation*> copies;
    for (const auto& candidate : equations.all())
        if (const auto* source = copied_signal(candidate); source && *source == signal)
            copies.push_back(&candidate);
    return copies;
}

bool equation_context::clock_acceptable(const std::string& node) const {
    // A node without a clock equation has nothing that could conflict with an input register.
    const auto* clocking = equations.find(node, token::clkf);
    if (!clocking)
        return true;
    // An inverted clock passes as its plain signal, but one computed from several signals is
    // refused.
    const auto* clock = lone_signal(clocking->expression);
    if (!clock)
        return false;
    // A clock with a value equation is made by the logic, so it cannot be expected to arrive on a
    // clock pin.
    if (pins[*clock].is_floating_pin()) // the fitter can put it on a clock pin, unless it is bound to a block
        return !value_equation(*clock) && !block_letters.contains(*clock);
    if (!device.routes_outputs())
        return true;
    const auto& clock_pins = device.zolt_model()->tables().clock_pins;
    return pins[*clock].is_pin() && std::ranges::count(clock_pins, pins.position_of(*clock)) != 0;
}

} // namespace zolt::bpp
