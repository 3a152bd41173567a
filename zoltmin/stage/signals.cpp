/*
 * Keeps the groups by name and the signals by number, with an index from partner name to signal so
 * that paired_from needs no scan. That index is filled when design_signals is built, and add_node
 * then extends the block, the table and the index together. Signals that number_of adds go into
 * the table alone.
 */
#include "zoltmin/stage/signals.hpp"

#include "lib/support/text.hpp"
#include "zoltmin/stage/messages.hpp"

#include <algorithm>

namespace zolt::minimiser {

void group_registry::add(const std::string& group_name, const std::string& member, support::reporter& log) {
    auto found =
        std::ranges::find_if(groups_, [&](const group& g) { return support::equal_nocase(g.name, group_name); });
    // insert gives back the new group's place, so found stays usable after the vector has grown.
    // The first spelling of the name is the one kept.
    if (found == groups_.end())
        found = groups_.insert(found, {group_name, {}});
    // "bus" with "a1" and "BUS" with "A1" make the same pair, so the second call only warns.
    if (memberships_.emplace(support::to_upper(group_name), support::to_upper(member)).second)
        found->members.push_back(member);
    else
        log.warning(message::repeated_member, member, found->name);
}

const std::string* group_registry::group_of(const std::string& signal) const {
    for (const auto& each : groups_)
        if (std::ranges::find(each.members, signal) != each.members.end())
            return &each.name;
    return nullptr;
}

// Numbers start at 1 because 0 is no_signal. emplace leaves an existing entry alone, so the lowest
// number wins when several signals name one partner.
design_signals::design_signals(tree::block& top) : top_(top), table_(top) {
    for (int signal = 1; signal <= size(); ++signal)
        if (!table_[signal].pair.empty())
            paired_from_.emplace(table_[signal].pair, signal);
}

bool design_signals::is_pin(int signal) const {
    const auto place = table_[signal].place;
    return place == tree::signal_place::pin || place == tree::signal_place::floating_pin;
}

int design_signals::number_of(const std::string& name) {
    const int signal = find(name);
    return signal != no_signal ? signal : table_.add({.name = name}, tree::signal_place::undeclared);
}

int design_signals::add_node(const tree::declaration& node) {
    top_.floating_nodes.push_back(node);
    const int signal = table_.add(node, tree::signal_place::floating_node);
    if (!node.pair.empty())
        paired_from_.emplace(node.pair, signal);
    return signal;
}

int design_signals::partner_of(int signal) const {
    return find(table_[signal].pair);
}

int design_signals::paired_from(int signal) const {
    const auto found = paired_from_.find(name(signal));
    return found == paired_from_.end() ? no_signal : found->second;
}

} // namespace zolt::minimiser
