/*
 * Numbers the signals, states and conditions of one block from its lists and STATE sections. A
 * table's vector gives a new entry its number, which is the length after the push, and a map keeps
 * the number of the first entry with each name. Signals depend on the order in which the lists are
 * added, since that order is their numbering.
 */
#include "lib/tree/name_tables.hpp"

#include "lib/tree/equations.hpp"
#include "lib/tree/indices.hpp"
#include "lib/tree/state_machine.hpp"

namespace zolt::tree {

int name_table::add(const std::string& name) {
    names_.push_back(name);
    // The name is already pushed, so size() is its own number. A repeated name keeps its first:
    // added as 3 and again as 7, it is found as 3, while name(7) still gives it.
    numbers_.try_emplace(name, size());
    return size();
}

int name_table::intern(const std::string& name) {
    const int number = find(name);
    return number != 0 ? number : add(name);
}

int name_table::find(const std::string& name) const {
    const auto found = numbers_.find(name);
    return found == numbers_.end() ? 0 : found->second;
}

signal_table::signal_table(const block& owner) {
    // size() counts the entries before this one: with a pin_count of 24, entry 24 is still a pin
    // and entry 25 is the first node.
    for (const auto& declared : owner.positions)
        add(declared, size() < owner.pin_count ? signal_place::pin : signal_place::node);
    for (const auto& declared : owner.floating_pins)
        add(declared, signal_place::floating_pin);
    for (const auto& declared : owner.floating_nodes)
        add(declared, signal_place::floating_node);

    for (const auto& instance : owner.macrefs) {
        for (const auto& argument : instance.arguments) {
            const auto named = target_of(argument);
            const declaration used{.name = named.signal, .inverted = named.inverted};
            // The lookup also sees what this loop has added, so an argument used by two instances
            // gets one entry.
            if (used.is_signal() && find(used.name) == 0)
                add(used, signal_place::undeclared);
        }
    }
}

int signal_table::add(declaration declared, signal_place place) {
    entries_.push_back({std::move(declared), place});
    // The declaration has been moved from, so the name is read back from the stored entry.
    return names_.add(entries_.back().name);
}

name_tables::name_tables(const block& owner) : signals(owner) {
    for (const auto& part : owner.sections) {
        if (part.kind != token::state)
            continue;
        const auto machine = state_machine_of(part);
        for (const auto& item : machine.items)
            if (item.kind == state_item_kind::transition)
                states.intern(signal_name(item.state()));
        for (const auto& condition : machine.conditions)
            conditions.intern(signal_name(condition.children.at(0)));
    }
}

} // namespace zolt::tree
