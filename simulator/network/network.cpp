/*
 * Owns the nodes and finds them by signal or by kind. They live in a deque, so the pointers held
 * by indexes and links stay good as `add` appends more. A newer node of a kind takes over its
 * signal's slot, while the list by kind keeps both.
 */
#include "simulator/network/network.hpp"

namespace zolt::simulator {

network::network(int highest_signal) : by_signal_(highest_signal + 1) {
    for (int signal = 0; signal <= highest_signal; ++signal)
        add(node_kind::pin, signal);
}

node& network::add(node_kind kind, int signal) {
    auto& added = nodes_.emplace_back(kind, signal);
    by_signal_.at(signal)[static_cast<std::size_t>(kind)] = &added;
    by_kind_[static_cast<std::size_t>(kind)].push_back(&added);
    return added;
}

node* network::find_first(std::span<const node_kind> kinds, int signal) const {
    for (const auto kind : kinds)
        if (node* found = find(kind, signal))
            return found;
    return nullptr;
}

std::vector<node*> network::all(node_kind kind) const {
    auto nodes = by_kind_[static_cast<std::size_t>(kind)];
    // Nodes added as a, b, c, d come back as a, d, c, b; an empty list has no `begin() + 1`.
    if (!nodes.empty())
        std::reverse(nodes.begin() + 1, nodes.end());
    return nodes;
}

std::vector<node*> network::equations() const {
    std::vector<node*> nodes;
    for (const auto kind : equation_kinds)
        std::ranges::copy(all(kind), std::back_inserter(nodes));
    return nodes;
}

} // namespace zolt::simulator
