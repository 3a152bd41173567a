// The conditions of a machine's transitions and outputs, as sums of products. They first hold only what the designer
// wrote, which is what the checks compare, and get their present state once the codes are final.

#include "expander/converter.hpp"
#include "expander/expansion.hpp"

#include <span>

namespace zolt::expander {
namespace {

/// Converts all entries but the default, and gives the sum of their conditions.
template <typename Entry>
cover convert_branches(std::vector<Entry>& entries, converter& conditions) {
    cover any_branch;
    for (auto& entry : std::span(entries).first(entries.size() - 1)) {
        entry.condition = conditions.convert(entry.test);
        append(any_branch, entry.condition);
    }
    return any_branch;
}

template <typename Entry>
void confine(std::vector<Entry>& entries, cube present) {
    for (auto& entry : entries)
        entry.condition = restricted(entry.condition, present);
}

} // namespace

void convert_conditions(expansion& work) {
    auto& machine = work.machine;
    converter for_transitions(machine, machine.transition_variables, work.log);
    for (auto& each : machine.states) {
        const auto any_branch = convert_branches(each.transitions, for_transitions);
        each.transitions.back().condition =
            each.uses_default_signal
                ? cover{machine.transition_variables.literal(machine.default_signal->reference(), field::low)}
                : sop_not(any_branch);
    }
    if (!machine.has_outputs)
        return;
    converter for_outputs(machine, machine.output_variables, work.log);
    for (auto& each : machine.states)
        each.outputs.back().condition = sop_not(convert_branches(each.outputs, for_outputs));
}

void add_present_states(machine& coded) {
    for (auto& each : coded.states) {
        confine(each.transitions, state_term(coded, each, coded.transition_variables));
        confine(each.outputs, state_term(coded, each, coded.output_variables));
    }
}

} // namespace zolt::expander
