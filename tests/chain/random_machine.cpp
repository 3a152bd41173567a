/*
 * Fills in the transitions and outputs of a state machine whose states and outputs are already
 * listed; it needs at least one state, as state indices are drawn below their count. Next states
 * and conditional output levels both go through random_table(), which pairs mutually exclusive
 * conditions with drawn results. The Moore flag is drawn first because fill_outputs() reads it.
 */
#include "tests/chain/random_machine.hpp"

namespace zolt::chain {
namespace {

/// Each holds only where those before it do not.
std::vector<expression> exclusive_conditions(random_logic& logic, dice& random) {
    if (random.one_in(6))
        return {{.value = 1}};
    std::vector conditions{random.toss() ? logic.literal() : logic.formula(2)};
    auto rest = inverse_of(conditions.front());
    for (int more = random.below(3); more > 0; --more) {
        if (random.one_in(3)) {
            conditions.push_back(rest);
            break;
        }
        const auto next = logic.formula(1);
        conditions.push_back(product_of(rest, next));
        rest = product_of(rest, inverse_of(next));
    }
    return conditions;
}

template <typename Make>
auto random_table(Make result, random_logic& logic, dice& random) {
    guarded<decltype(result())> table;
    for (auto& condition : exclusive_conditions(logic, random))
        table.branches.emplace_back(std::move(condition), result());
    if (random.toss())
        table.otherwise = result();
    return table;
}

pattern random_pattern(const signal_list& signals, int count, dice& random) {
    pattern levels;
    for (const auto signal : random.some(signals, count))
        levels.push_back({signal, random.toss()});
    return levels;
}

void fill_transitions(machine& table, random_logic& logic, dice& random) {
    using enum default_branch;
    const auto any_state = [&] { return random.below(std::ssize(table.states)); };
    table.fallback = random.pick({none, named, hold, next});
    table.fallback_state = any_state();
    for (auto& each : table.states)
        each.next = random_table(any_state, logic, random);
    if (table.fallback == next) // the last state has none after it
        table.states.back().next.otherwise = any_state();
}

void fill_outputs(machine& table, const std::vector<signal>& signals, random_logic& logic, dice& random) {
    for (const auto output : table.outputs) {
        const auto& own = signals[output];
        const bool can_be_held = own.kind == storage::d && (!own.is_node || own.number != 0);
        if (can_be_held && random.one_in(3))
            table.held_outputs.push_back(output);
        else if (random.toss())
            table.default_outputs.push_back({output, random.toss()});
    }
    const int outputs = std::ssize(table.outputs);
    // This one state names every output, and is neither skipped nor left with conditional levels
    // alone, so each output is given a level somewhere.
    const int names_all = random.below(std::ssize(table.states));
    for (int i = 0; i < std::ssize(table.states); ++i) {
        const auto levels = [&] {
            return random_pattern(table.outputs, i == names_all ? outputs : random.between(1, outputs), random);
        };
        if (i != names_all && random.one_in(5))
            continue;
        // Moore outputs depend on the state alone, so their levels are stored without a condition.
        if (table.moore || random.one_in(3))
            table.states[i].outputs.otherwise = levels();
        else
            table.states[i].outputs = random_table(levels, logic, random);
        if (i == names_all) // its branches may never hold, and an output that nothing gives is not driven
            table.states[i].outputs.otherwise = levels();
    }
}

} // namespace

void fill_machine(machine& table, const std::vector<signal>& signals, random_logic& logic, dice& random) {
    table.moore = random.toss();
    fill_transitions(table, logic, random);
    // Without outputs, fill_outputs() would ask for a count between 1 and 0.
    if (!table.outputs.empty())
        fill_outputs(table, signals, logic, random);
}

} // namespace zolt::chain
