/*
 * Numbers the signals of a block by their position in one vector, with a map from name to number
 * beside it. The constructor fills both through `add`, in an order that the numbers depend on.
 */
#include "lib/tree/signal_table.hpp"

#include "lib/tree/equations.hpp"

namespace zolt::tree {

signal_table::signal_table(const block& owner) {
    // `size()` is read before the entry goes in: with a pin count of 24, entries 1 to 24 are pins
    // and 25 is a node.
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
            if (used.is_signal() && find(used.name) == 0)
                add(used, signal_place::undeclared);
        }
    }
}

int signal_table::add(declaration declared, signal_place place) {
    entries_.push_back({std::move(declared), place});
    // A repeated name keeps its first number.
    numbers_.try_emplace(entries_.back().name, size());
    return size();
}

int signal_table::find(const std::string& name) const {
    const auto found = numbers_.find(name);
    return found == numbers_.end() ? 0 : found->second;
}

} // namespace zolt::tree
