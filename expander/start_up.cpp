// The state in which a machine begins. A chip's registers come up, and are reset, to one fixed pattern: all zeros, or
// all ones on a sequencer. So the state that is to be the first gets that code, even from another state. Only the
// KVR30 devices can set or clear each register on its own, and reach any code that way.

#include "expander/converter.hpp"
#include "expander/expansion.hpp"

#include <algorithm>

namespace zolt::expander {
namespace {

using tree::token;

/// The code that the state bits show while all their registers are at one level.
cube uniform_code(const expansion& work, field level) {
    // A signal's level may differ from that of its register, so the device translates each bit,
    // and the code need not be the same level throughout.
    const auto& bits = work.machine.state_bits;
    cube code;
    for (std::size_t bit = 0; bit < bits.size(); ++bit)
        code.set(bit, work.device.register_level(bits[bit], level));
    return code;
}

/// Gives a state a new code. The state that had it, if any, takes the old one and is the result.
const state* exchange_code(machine& coded, state& wanting, cube code) {
    // The search must come before the exchange, or it could find `wanting` itself. If A has 00 and
    // wants 11, which C has, then C ends with 00 and the codes stay distinct. Callers first make
    // sure that the state does not have the code already.
    const auto other = std::ranges::find(coded.states, code, &state::code);
    const cube old = std::exchange(wanting.code, code);
    if (other == coded.states.end())
        return nullptr;
    other->code = old;
    return &*other;
}

/// What the START_UP statement asks for.
struct start_up_plan {
    std::optional<state_index> at_power_up;
    // Points into the machine's `start_up`, which must not change while the plan is in use.
    const table_entry<state_index>* reset = nullptr; ///< the first branch that does not test POWER_UP
    bool has_further_resets = false;

    // A POWER_UP branch goes before a reset, and without either the first state in the list is
    // meant.
    state_index first_state() const { return at_power_up.value_or(reset ? reset->result : 0); }
};

// Reads the branches up to the first that is not POWER_UP; that one is the reset.
start_up_plan plan_start_up(expansion& work) {
    const auto& machine = work.machine;
    start_up_plan plan;
    for (const auto& branch : machine.start_up) {
        if (branch.test.token != token::power_up) {
            plan.reset = &branch;
            break;
        }
        if (work.device.refuses_power_up_branch())
            work.log.error(message::power_up_branch, work.device.name());
        plan.at_power_up = branch.result;
    }
    // With a POWER_UP branch, two branches are one reset and three are several; without it, two
    // are already several.
    plan.has_further_resets = machine.start_up.size() > (plan.at_power_up ? 2U : 1U);
    // Codes are compared, not indices, since the registers can come up in only one pattern, and
    // power-up and reset must both lead to it.
    if (plan.reset && machine.states[plan.first_state()].code != machine.states[plan.reset->result].code)
        work.log.fatal(message::two_first_states, machine.states[plan.first_state()].name,
                       machine.states[plan.reset->result].name);
    return plan;
}

/// When a set or a reset acts. POWER_UP needs no term, and VCC gets none, as it would hold the registers for ever.
template <typename Branch>
tree::node reset_condition(expansion& work, const std::vector<Branch>& branches) {
    // The branches are joined by OR into one sum of products. `force_outputs` takes a GND result
    // as the sign that no branch gave a term.
    variable_table variables;
    converter conditions(work.machine, variables, work.log);
    cover terms;
    for (const auto& branch : branches)
        if (branch.test.token != token::power_up && branch.test.token != token::vcc)
            terms = sop_or(terms, conditions.convert(branch.test));
    return variables.expression(terms);
}

void force_level(expansion& work, const signal& target, field level, const tree::node& condition) {
    // The level of the register decides, not that of the signal: where the device turns a low
    // signal into a high register, the equation is a SETF.
    const bool clears = work.device.register_level(target, level) == field::low;
    work.add_equation({target.name, clears ? token::rstf : token::setf}, token::equals, condition);
}

void give_reset_code(expansion& work, state& first, field level) {
    const cube code = uniform_code(work, level);
    // Leaving here avoids a needless warning, and keeps `exchange_code` from finding `first` as
    // its own partner.
    if (first.code == code)
        return;
    if (const auto* other = exchange_code(work.machine, first, code))
        work.log.warning(message::reset_code_swapped, first.name, other->name);
    else
        work.log.warning(message::reset_code_given, first.name, work.device.name());
}

// Called only when the plan has a reset, as `plan.reset` is dereferenced. One node resets all
// registers together, so it can serve only a single reset.
void drive_reset_node(expansion& work, const start_up_plan& plan) {
    const auto position = work.device.reset_node();
    if (!position)
        work.log.fatal(message::no_reset_node, work.device.name());
    if (plan.has_further_resets)
        work.log.fatal(message::several_resets, work.device.name());
    const auto node = work.signals.at_position(*position);
    if (node && node->is_signal()) {
        force_level(work, *node, field::low, reset_condition(work, work.machine.start_up));
        // Keeps the node for the rest of the expansion, now that it has an equation.
        work.reset_node = node;
    } else if (plan.reset->test.token != token::vcc) {
        // A reset on VCC would give no term anyway, so only another condition is worth the
        // warning.
        work.log.warning(message::reset_node_undeclared);
    }
}

void force_each_bit(expansion& work, const start_up_plan& plan) {
    const auto& machine = work.machine;
    // Every branch, POWER_UP included, must name the same state, because each bit gets one
    // equation with a single joined condition.
    const auto leads_elsewhere = [&](const auto& branch) { return branch.result != plan.first_state(); };
    if (std::ranges::any_of(machine.start_up, leads_elsewhere))
        work.log.fatal(message::several_resets, work.device.name());
    const auto condition = reset_condition(work, machine.start_up);
    for (std::size_t bit = 0; bit < machine.state_bits.size(); ++bit)
        force_level(work, machine.state_bits[bit], machine.states[plan.first_state()].code[bit], condition);
}

// Three ways by family: KVR30 keeps the state's code and forces the bits to it, ULTRAPART changes
// nothing here, and the others change the code to the reset pattern and drive the reset node if
// there is a reset.
state_index place_first_state(expansion& work) {
    const auto plan = plan_start_up(work);
    if (work.device.is_sequencer())
        work.machine.power_up_state = plan.first_state();
    if (work.device.family() == device_family::kvr30) {
        force_each_bit(work, plan);
    } else if (work.device.family() != device_family::ultrapart) {
        give_reset_code(work, work.machine.states[plan.first_state()],
                        work.device.is_sequencer() ? field::high : field::low);
        if (plan.reset)
            drive_reset_node(work, plan);
    }
    return plan.first_state();
}

std::vector<signal_value> with_defaults(std::vector<signal_value> values, const output_statement& outputs) {
    values.insert(values.end(), outputs.defaults.begin(), outputs.defaults.end());
    return values;
}

void force_outputs(expansion& work, const output_statement& wanted) {
    auto condition = reset_condition(work, wanted.branches);
    // When the output branches give no term, for instance because there are only defaults, the
    // outputs are forced under the conditions of START_UP.
    if (condition.token == token::gnd)
        condition = reset_condition(work, work.machine.start_up);
    const auto values = wanted.branches.empty() ? wanted.defaults : with_defaults(wanted.branches[0].result, wanted);
    for (const auto& [output, level] : values)
        force_level(work, output, level, condition);
}

/// Where outputs cannot be forced, they are at best those of the first state.
void compare_outputs(expansion& work, const output_statement& wanted, const state& first) {
    const auto& machine = work.machine;
    const auto branch = std::ranges::find(wanted.branches, token::power_up, [](auto& each) { return each.test.token; });
    const auto values = branch == wanted.branches.end() ? wanted.defaults : with_defaults(branch->result, wanted);
    // The position of an output in `machine.outputs` is also its field in the entry. A target that
    // is not among the outputs makes the entry disagree.
    const auto agrees = [&](const output_entry& entry) {
        return std::ranges::all_of(values, [&](const signal_value& each) {
            const auto output = std::ranges::find(machine.outputs, each.target.name, &signal::name);
            return output != machine.outputs.end() &&
                   entry.result[static_cast<std::size_t>(output - machine.outputs.begin())] == each.value;
        });
    };
    // One agreeing entry of the first state is enough. Outputs that are stored and not Moore are
    // left out of the comparison, but the warning that the statement is ignored follows in every
    // case.
    const bool outputs_lag = !machine.moore && machine.output_storage != token::equals;
    if (!outputs_lag && std::ranges::none_of(first.outputs, agrees))
        work.log.warning(message::start_up_outputs_differ, first.name);
    work.log.warning(message::start_up_outputs_ignored);
}

} // namespace

void invert_sequencer_codes(expansion& work) {
    auto& machine = work.machine;
    // Codes are inverted only when the expander added all the bits; if the design names even one,
    // they stay. A state with 000 becomes 111, and codes that differed still differ.
    if (!work.device.is_sequencer() || machine.added_bits != machine.state_bits.size())
        return;
    for (auto& each : machine.states)
        for (std::size_t bit = 0; bit < machine.state_bits.size(); ++bit)
            each.code.set(bit, opposite(each.code[bit]));
}

void place_power_up_state(expansion& work) {
    auto& machine = work.machine;
    if (!machine.power_up_state)
        return;
    // Only a sequencer is taken to begin in a named state, so on any other device the request ends
    // the expansion.
    if (!work.device.is_sequencer())
        work.log.fatal(message::no_power_up_state, work.device.name());
    auto& first = machine.states[*machine.power_up_state];
    const cube ones = uniform_code(work, field::high);
    // As in `give_reset_code`, a state that already has the pattern must not reach the exchange.
    if (first.code == ones)
        return;
    if (const auto* other = exchange_code(machine, first, ones))
        work.log.warning(message::power_up_code_swapped, other->name);
    else
        work.log.warning(message::power_up_code_given, work.device.name());
}

void expand_start_up(expansion& work) {
    const auto& machine = work.machine;
    // Codes are settled before the outputs are looked at. Without a START_UP statement the first
    // state in the list is compared.
    const state_index first = machine.start_up.empty() ? 0 : place_first_state(work);
    // The test for empty states also guards the index into `machine.states` below.
    if (!machine.start_up_outputs || machine.states.empty())
        return;
    if (work.device.family() == device_family::kvr30)
        force_outputs(work, *machine.start_up_outputs);
    else if (work.device.family() != device_family::ultrapart)
        compare_outputs(work, *machine.start_up_outputs, machine.states[first]);
}

} // namespace zolt::expander
