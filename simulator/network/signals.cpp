/*
 * Numbers the design's signals by appending them in a fixed order: positions, floating pins,
 * floating nodes, then macro arguments. The highest number reached after each group is kept as its
 * limit, so the groups must not change places.
 */
#include "simulator/network/signals.hpp"

#include "lib/tree/indices.hpp"

#include <algorithm>

namespace zolt::simulator {

signal_table::signal_table(const tree::block& source, int physical_pins, int highest_number) {
    const signal unnamed{{.name = ""}};
    entries_.push_back(unnamed);
    // `highest()` is still the previous number here: with two pins it reads 0 and 1 for them, then
    // 2 for the first node.
    for (const auto& declared : source.positions)
        add(declared, highest() < source.pin_count ? declared_as::pin : declared_as::not_a_pin);
    last_position_ = highest();
    for (const auto& declared : source.floating_pins)
        add(declared, declared_as::pin);
    last_floating_pin_ = highest();
    for (const auto& declared : source.floating_nodes)
        add(declared, declared_as::not_a_pin);
    last_declared_ = highest();

    if (!source.macrefs.empty()) {
        for (const auto& argument : source.macrefs.front().arguments) {
            const bool inverted = argument.token == tree::token::not_op;
            add({.name = tree::signal_name(inverted ? argument.children.at(0) : argument), .inverted = inverted},
                declared_as::not_a_pin);
        }
    }
    last_named_ = highest();
    physical_pins_ = physical_pins != 0 ? physical_pins : last_position_;
    // Pads the table with nameless entries; the extra one is for number 0.
    entries_.resize(std::max({last_named_, physical_pins_, highest_number}) + 1, unnamed);
}

int signal_table::find(const std::string& name) const {
    const auto found = numbers_.find(name);
    return found == numbers_.end() ? 0 : found->second;
}

void signal_table::add(const tree::declaration& declared, declared_as kind) {
    auto& added = entries_.emplace_back(signal{declared});
    added.paired = !declared.pair.empty();
    added.pin_with_partner = added.paired && kind == declared_as::pin;
    // `emplace` keeps the number of the first signal with a name, so a repeated one does not
    // replace it.
    numbers_.emplace(declared.name, highest());
}

} // namespace zolt::simulator
