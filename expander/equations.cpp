// The equations of state bits and outputs.
//
// Both are the same problem. The machine's table is read as a list of demands on one signal: under this condition, go
// from that value to this one. Each type of register then picks the demands that concern its inputs. A D input is
// written twice, for where it must be 1 and where it must be 0. What neither covers (unused codes, open branches and
// unnamed outputs) is the minimiser's to choose, so a demand that is left out of either is a wrong design.

#include "expander/converter.hpp"
#include "expander/expansion.hpp"

#include <algorithm>
#include <span>

namespace zolt::expander {
namespace {

using tree::token;

struct demand {
    const cover* condition = nullptr;
    field present = field::open; ///< open when the signal's own value is not known from the state
    field next = field::open;    ///< a level, `held`, or open
};

bool has_set_and_reset(register_type type) {
    return type == register_type::rs || type == register_type::jk;
}

/// A sequencer that is not told where it begins may begin anywhere, so no register can be trusted to hold its value.
bool begins_anywhere(const expansion& work) {
    return work.device.is_sequencer() && !work.machine.power_up_state;
}

/// A state bit's register changes only with the state; an output's has a value in states that it does not change in.
enum class driven_signal { state_bit, output };

class signal_writer {
public:
    signal_writer(expansion& work, const signal& target, driven_signal role, token assignment, variable_table variables,
                  std::vector<demand> demands)
        : work_(work), target_(target), role_(role), assignment_(assignment), variables_(std::move(variables)),
          demands_(std::move(demands)) {}

    void write_auxiliary() {
        if (!work_.auxiliary_input || !target_.is_placed() || !work_.device.cell_of(target_).exists)
            return;
        const auto input = work_.auxiliary_input->reference();
        if (work_.machine.master_reset)
            work_.add_equation({target_.name, token::setf}, token::equals, input);
        else if (target_.place == tree::signal_place::pin)
            work_.add_equation({target_.name, token::trst}, token::equals, make_node(token::not_op, input));
    }

    void write_value() {
        const auto high = where_next_is(field::high);
        const auto low = where_next_is(field::low);
        if (high.empty() && low.empty())
            return;
        // A default signal is false only where no branch holds, which the terms themselves do not show.
        if (work_.device.family() != device_family::kvr && !work_.machine.default_signal && intersect(high, low))
            work_.log.error(message::contradictory_equation, target_.name);
        const bool inverted = work_.device.needs_complement(target_);
        write(token::none, inverted, inverted ? low : high);
        write(token::none, !inverted, inverted ? high : low);
    }

    void write_toggle() {
        cover toggles;
        for (const auto& [condition, present, next] : demands_) {
            if (is_level(next) && present != next)
                append(toggles, is_level(present) ? *condition : where_signal_is(opposite(next), *condition));
        }
        write(token::t_input, false, toggles);
    }

    /// For .R, .S, .J and .K. They act on the register, which holds the opposite of a signal that is declared inverted.
    void write_input(token input) {
        const bool sets = input == token::s_input || input == token::j_input;
        const field level = work_.device.register_level(target_, sets ? field::high : field::low);
        if (!is_spoken_of(input, level))
            return;
        cover active;
        for (const auto& [condition, present, next] : demands_)
            if (next == level && present != level)
                append(active, *condition);
        const bool inverted = work_.device.needs_complement(target_);
        write(input, inverted, inverted ? sop_not(active) : active);
        if (input == token::j_input || input == token::k_input)
            write(input, !inverted, inverted ? active : sop_not(active));
    }

private:
    /// Whether the machine says anything of the input that drives the signal to `level`: where it must act, or where
    /// it must not. Nothing is written for an input that it leaves alone.
    bool is_spoken_of(token input, field level) const {
        const bool sets_and_resets = input == token::r_input || input == token::s_input;
        return std::ranges::any_of(demands_, [&](const demand& each) {
            if (each.condition->empty())
                return false;
            if (is_level(each.next) && each.present != each.next && (each.next == level || sets_and_resets))
                return true; // an .R or .S that must act keeps the other one from acting
            if (role_ == driven_signal::state_bit)
                return false;
            // Where an output cannot change, or holds its value, neither input may act; where it is given no value,
            // the one that drives it low may not.
            return is_level(each.present) || each.next == held || (sets_and_resets && is_level(each.next)) ||
                   (each.next == field::open && level == field::low);
        });
    }

    cover where_signal_is(field level, const cover& condition) {
        return restricted(condition, variables_.literal(target_.reference(), level));
    }

    cover where_next_is(field level) {
        cover terms;
        for (const auto& each : demands_) {
            if (each.next == level)
                append(terms, *each.condition);
            else if (each.next == held)
                append(terms, where_signal_is(level, *each.condition));
        }
        return terms;
    }

    void write(token suffix, bool inverted, const cover& terms) {
        work_.add_equation({target_.name, suffix, inverted}, assignment_, variables_.expression(terms));
    }

    expansion& work_;
    const signal& target_;
    driven_signal role_;
    token assignment_;
    variable_table variables_; ///< a copy, to which the signal itself may be added
    std::vector<demand> demands_;
};

/// The inputs of a JK register in the order in which they are written.
using jk_order = std::pair<token, token>;

void write_signal(signal_writer writer, register_type type, jk_order order) {
    writer.write_auxiliary();
    if (has_set_and_reset(type)) {
        writer.write_input(type == register_type::rs ? token::r_input : order.first);
        writer.write_input(type == register_type::rs ? token::s_input : order.second);
        return;
    }
    if (type != register_type::t)
        writer.write_value();
    if (type == register_type::t || type == register_type::d_and_t)
        writer.write_toggle();
}

register_type state_bit_register(const expansion& work, const signal& bit) {
    return bit.storage == token::equals ? register_type::none : work.device.register_of(bit);
}

register_type output_register(const expansion& work, const signal& output) {
    const token storage = work.machine.storage_of(output);
    if (!work.machine.has_outputs || storage == token::equals)
        return register_type::none;
    // A latch cannot toggle, whatever the command line asks for.
    return storage == token::latched ? work.device.cell_of(output).type : work.device.register_of(output);
}

std::vector<demand> state_bit_demands(const machine& coded, std::size_t bit, bool present_known) {
    std::vector<demand> demands;
    for (const auto& each : coded.states)
        for (const auto& entry : each.transitions)
            if (entry.result)
                demands.push_back({&entry.condition, present_known ? each.code[bit] : field::open,
                                   coded.states[*entry.result].code[bit]});
    return demands;
}

/// For each state, the value that an output's register is sure to hold already: the one that the state itself and all
/// that lead to it give without any condition. Open where there is no such value.
std::vector<field> settled_values(const machine& coded, std::size_t output) {
    const auto own_value = [output](const state& each) {
        return each.outputs.size() == 1 ? each.outputs.front().result[output] : field::open;
    };
    std::vector<field> values;
    for (const auto& each : coded.states)
        values.push_back(own_value(each));
    for (const auto& each : coded.states)
        for (const auto& entry : each.transitions)
            if (entry.result && values[*entry.result] != own_value(each))
                values[*entry.result] = field::open;
    values[coded.power_up_state.value()] = field::open;
    return values;
}

std::vector<demand> output_demands(const machine& coded, std::size_t output, bool use_settled_values) {
    const auto present =
        use_settled_values ? settled_values(coded, output) : std::vector(coded.states.size(), field::open);
    std::vector<demand> demands;
    for (state_index index = 0; index < coded.states.size(); ++index)
        for (const auto& entry : coded.states[index].outputs)
            demands.push_back({&entry.condition, present[index], entry.result[output]});
    return demands;
}

void warn_of_unknown_start(expansion& work) {
    const auto any_sets_and_resets = [&](const std::vector<signal>& signals, auto register_for) {
        return std::ranges::any_of(signals, [&](auto& each) { return has_set_and_reset(register_for(work, each)); });
    };
    if (work.notes.unknown_start_told || !begins_anywhere(work))
        return;
    if (any_sets_and_resets(work.machine.state_bits, state_bit_register) ||
        any_sets_and_resets(work.machine.outputs, output_register)) {
        work.log.warning(message::start_unknown, work.device.name());
        work.notes.unknown_start_told = true;
    }
}

void write_state_bit(expansion& work, std::size_t index) {
    const auto& machine = work.machine;
    const auto& bit = machine.state_bits[index];
    const auto type = state_bit_register(work, bit);
    if (type == register_type::none)
        return work.log.error(message::no_register, bit.name);
    auto demands = state_bit_demands(machine, index, !has_set_and_reset(type) || !begins_anywhere(work));
    write_signal(
        {work, bit, driven_signal::state_bit, token::registered, machine.transition_variables, std::move(demands)},
        type, {token::j_input, token::k_input});
}

void write_output(expansion& work, std::size_t index) {
    const auto& machine = work.machine;
    const auto& output = machine.outputs[index];
    const auto type = output_register(work, output);
    if (type == register_type::none && output.storage != token::none && output.storage != token::equals)
        return work.log.error(message::no_register, output.name);
    const token assignment = type == register_type::none ? token::equals : machine.storage_of(output);
    auto demands = output_demands(machine, index, has_set_and_reset(type) && !begins_anywhere(work));
    write_signal({work, output, driven_signal::output, assignment, machine.output_variables, std::move(demands)}, type,
                 {token::k_input, token::j_input});
}

} // namespace

void name_auxiliary_input(expansion& work) {
    const auto position = work.device.auxiliary_input();
    if (!position || (!work.machine.master_reset && !work.machine.output_enable))
        return;
    work.auxiliary_input = work.signals.at_position(*position);
    if (!work.auxiliary_input || !work.auxiliary_input->is_unused())
        return;
    std::string name = work.machine.master_reset ? "PR" : "OE";
    while (work.signals.is_taken(name))
        name.insert(0, "_");
    work.auxiliary_input = work.signals.occupy(*position, name, false);
    work.log.warning(message::auxiliary_input_named, name, *position);
}

void write_clock_equations(expansion& work) {
    const auto& machine = work.machine;
    if (!machine.clock)
        return;
    variable_table variables;
    const auto terms = converter(machine, variables, work.log).convert(*machine.clock);
    const auto write_clock = [&](const signal& target) {
        work.add_equation({target.name, token::clkf, machine.clock_inverted}, token::equals,
                          variables.expression(terms));
    };
    std::ranges::for_each(machine.state_bits, write_clock);
    for (const auto& output : machine.outputs)
        if (output_register(work, output) != register_type::none)
            write_clock(output);
}

void write_default_signal(expansion& work) {
    const auto& machine = work.machine;
    if (std::ranges::none_of(machine.states, &state::uses_default_signal))
        return;
    cover any_branch;
    for (const auto& each : machine.states)
        if (each.uses_default_signal)
            for (const auto& branch : std::span(each.transitions).first(each.transitions.size() - 1))
                append(any_branch, branch.condition);
    work.add_equation({machine.default_signal->name}, token::equals,
                      machine.transition_variables.expression(any_branch));
}

void write_register_equations(expansion& work) {
    warn_of_unknown_start(work);
    for (std::size_t bit = 0; bit < work.machine.state_bits.size(); ++bit)
        write_state_bit(work, bit);
    if (!work.machine.has_outputs)
        return;
    for (std::size_t output = 0; output < work.machine.outputs.size(); ++output)
        write_output(work, output);
}

} // namespace zolt::expander
