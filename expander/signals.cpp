/*
 * Looks up the signals of a block and adds new ones to it. Lookups go through a table built from
 * the block, and additions are written into the block itself. The two must agree, so both ways of
 * adding end in `declared`, which builds the table anew before it looks up the new name.
 */
#include "expander/signals.hpp"

#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::expander {

std::optional<signal> signal_list::find(const std::string& name) const {
    // Number 0 means that the name is unknown. A name that is no signal counts as not found.
    const int number = table_.find(name);
    if (number == 0 || !table_[number].is_signal())
        return std::nullopt;
    return signal{table_[number], number};
}

std::optional<signal> signal_list::at_position(int number) const {
    if (number < 1 || number > position_count())
        return std::nullopt;
    return signal{table_[number], number};
}

bool signal_list::is_taken(std::string_view name) const {
    const auto is_so_named = [name](const auto& entry) { return support::equal_nocase(entry.name, name); };
    return std::ranges::any_of(table_.entries(), is_so_named) || std::ranges::any_of(owner_.groups, is_so_named);
}

bool signal_list::begins_with_a_signal(std::string_view name, std::size_t length) const {
    return std::ranges::any_of(table_.entries(), [&](const auto& entry) {
        const auto start = std::string_view(entry.name).substr(0, length);
        // An empty name would otherwise be the beginning of every name.
        return !start.empty() && start.size() <= name.size() &&
               support::equal_nocase(name.substr(0, start.size()), start);
    });
}

signal signal_list::occupy(int position, const std::string& name, bool inverted) {
    // Positions count from 1, the vector from 0. The whole former entry is replaced.
    owner_.positions.at(static_cast<std::size_t>(position - 1)) = {.name = name, .inverted = inverted};
    return declared(name);
}

signal signal_list::add_node(const std::string& name) {
    owner_.floating_nodes.push_back({.name = name});
    return declared(name);
}

signal signal_list::declared(const std::string& name) {
    table_ = tree::signal_table(owner_);
    return find(name).value();
}

} // namespace zolt::expander
