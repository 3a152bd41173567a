// What can be wrong with a machine as a whole, although each of its statements is sound.

#include "expander/expansion.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::expander {
namespace {

/// Reports each pair of branches that can hold together. The later one is emptied, so that it is reported only once.
template <typename Entry, typename Exempt>
void report_overlaps(std::vector<Entry>& entries, const Exempt& is_exempt, const std::function<void()>& report) {
    // The last entry is the default, whose condition is made from the other branches or from the
    // default signal, so both loops stop before it. With three branches and a default, the pairs
    // are 0-1, 0-2 and 1-2. The bounds add to the index instead of subtracting from size(), which
    // would wrap on an empty list.
    for (std::size_t first = 0; first + 1 < entries.size(); ++first) {
        for (std::size_t later = first + 1; later + 1 < entries.size(); ++later) {
            const auto& kept = entries[first].condition;
            auto& losing = entries[later].condition;
            // The intersection is tested first: it holds only if both sums have a term, so an
            // exemption test may then read front(). A branch emptied earlier intersects nothing
            // and causes no further report.
            if (intersect(kept, losing) && !is_exempt(kept) && !is_exempt(losing)) {
                report();
                losing.clear();
            }
        }
    }
}

/// The field of a sequencer's default signal. A branch that tests it is a default written out by hand.
std::optional<std::size_t> default_signal_field(const expansion& work) {
    // Without a value no branch is exempt. That is the case for other device families, for a
    // device without such signals, and where the signal is not declared.
    const auto& positions = work.device.default_branch_signals();
    if (work.device.family() != device_family::kvr || positions.empty())
        return std::nullopt;
    const auto declared = work.signals.at_position(positions.front());
    return declared ? work.machine.transition_variables.find(declared->reference()) : std::nullopt;
}

/// Calls `report` for each pair of states with the same key.
template <typename Key, typename Report>
void report_equal_pairs(const std::vector<state>& states, const Key& key_of, const Report& report) {
    // Three states a, b and c with one key give the pairs a-b, a-c and b-c. The pointers stay
    // valid because the vector does not change meanwhile, and decltype does not evaluate front(),
    // so an empty vector is allowed.
    std::map<decltype(key_of(states.front())), std::vector<const state*>> seen;
    for (const auto& each : states) {
        auto& alike = seen[key_of(each)];
        for (const state* earlier : alike)
            report(*earlier, each);
        alike.push_back(&each);
    }
}

} // namespace

void check_machine_kind(expansion& work) {
    auto& machine = work.machine;
    if (machine.moore && machine.mealy) {
        work.log.error(message::moore_and_mealy);
        // From here on the machine counts as Mealy, so conditional outputs do not add a second
        // error to this one.
        machine.moore = false;
    }
    if (machine.moore && std::ranges::any_of(machine.states, [](const state& s) { return s.outputs.size() > 1; }))
        work.log.error(message::conditional_moore_output);
    if (machine.master_reset && !work.device.auxiliary_input())
        work.log.error(message::no_master_reset, work.device.name());
    if (machine.output_enable && !work.device.auxiliary_input())
        work.log.error(message::no_output_enable, work.device.name());
    if (machine.master_reset && machine.output_enable)
        work.log.error(message::master_reset_and_output_enable);
}

// convert_conditions takes the last entry of each list as the default and converts size() - 1
// others, so it needs this to run first: an empty list would make that count wrap. An entry
// supplied here is itself the default, and unless the state uses the default signal, the
// complement of no branches makes it always true.
void fill_missing_entries(expansion& work) {
    auto& machine = work.machine;
    const bool has_default = machine.default_state || machine.default_branch == default_branch_kind::hold_state;
    for (state_index index = 0; index < machine.states.size(); ++index) {
        auto& each = machine.states[index];
        if (each.transitions.empty()) {
            if (!has_default && work.device.family() != device_family::kvr)
                work.log.fatal(message::state_without_transition, each.name);
            // Without a default state the target is the state itself: state 3 gets a transition
            // back to 3.
            const auto target = machine.default_state.value_or(index);
            each.transitions.push_back({.result = target});
            work.log.warning(message::transition_supplied, each.name, machine.states[target].name);
        }
        if (machine.has_outputs && each.outputs.empty())
            each.outputs.push_back({.result = machine.default_outputs});
    }
}

void check_overlaps(expansion& work) {
    const auto tests_default_signal = [position = default_signal_field(work)](const cover& condition) {
        return position && is_level(condition.front()[*position]);
    };
    const auto never = [](const cover&) { return false; };
    for (auto& each : work.machine.states)
        report_overlaps(each.transitions, tests_default_signal,
                        [&] { work.log.error(message::overlapping_transitions, each.name); });
    // Outputs have no exemption, so the default signal excuses an overlap of transitions only.
    for (auto& each : work.machine.states)
        report_overlaps(each.outputs, never, [&] { work.log.error(message::overlapping_outputs, each.name); });
}

// A state counts as reached once another state has a branch to it that can hold. A branch back to
// its own state proves nothing, and one with an empty condition is never taken, which includes
// those that check_overlaps has emptied. The conditions must therefore be converted before this
// runs.
void check_reachability(expansion& work) {
    const auto& machine = work.machine;
    std::vector<bool> reached(machine.states.size());
    for (state_index index = 0; index < machine.states.size(); ++index) {
        for (const auto& entry : machine.states[index].transitions) {
            if (entry.condition.empty() || entry.result == index)
                continue;
            if (entry.result)
                reached[*entry.result] = true;
            else if (machine.awaiting_next_state == index)
                work.log.warning(message::no_next_state, machine.states[index].name);
            else if (work.device.family() != device_family::kvr) // whose registers then keep their state
                work.log.warning(message::no_default_branch, machine.states[index].name);
        }
    }
    // The power-up state is entered without a transition, so it needs no branch that leads to it.
    for (state_index index = 0; index < machine.states.size(); ++index)
        if (!reached[index] && machine.power_up_state != index)
            work.log.warning(message::unreachable_state, machine.states[index].name);
}

void check_held_outputs(expansion& work) {
    const auto& machine = work.machine;
    if (!machine.has_outputs)
        return;
    // Only the default entry, the last one, is examined. Calling back() needs a list that is not
    // empty, which fill_missing_entries ensures for a machine with outputs.
    for (const auto& each : machine.states)
        for (std::size_t i = 0; i < machine.outputs.size(); ++i)
            if (each.outputs.back().result[i] == held && machine.storage_of(machine.outputs[i]) == tree::token::equals)
                work.log.warning(message::combinatorial_output_held, machine.outputs[i].name, each.name);
}

void check_codes(expansion& work) {
    const auto& states = work.machine.states;
    report_equal_pairs(
        states, [](const state& each) { return each.code; },
        [&](const state& a, const state& b) { work.log.error(message::equal_codes, a.name, b.name); });
    report_equal_pairs(
        states, [](const state& each) { return support::to_upper(each.name); },
        [&](const state& a, const state&) { work.log.error(message::names_differ_in_case, a.name); });
    // Spare bits still allow a distinct code for each state, so they earn a warning, while equal
    // codes are an error.
    const auto needed = bits_needed(states.size());
    if (needed < work.machine.state_bits.size())
        work.log.warning(message::spare_state_bits, states.size(), needed, work.machine.state_bits.size());
}

} // namespace zolt::expander
