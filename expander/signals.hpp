// The pins and nodes of the block that is being expanded, to which the expander adds its own.
#pragma once

#include "lib/tree/signal_table.hpp"

#include <optional>

namespace zolt::expander {

struct signal : tree::signal_entry {
    int number = 0; ///< among the block's declarations

    /// Whether the design gives its pin or node number, which `number` then is. Nodes count on from the last pin.
    bool is_placed() const { return place == tree::signal_place::pin || place == tree::signal_place::node; }

    tree::node reference() const { return tree::identifier(name); }
};

class signal_list {
public:
    explicit signal_list(tree::block& owner) : owner_(owner), table_(owner) {}

    std::optional<signal> find(const std::string& name) const;
    /// What is declared at a pin or node; nothing when the block has no such position.
    std::optional<signal> at_position(int number) const;
    int position_count() const { return static_cast<int>(owner_.positions.size()); }

    /// Whether a signal or a group has this name, in any letter case.
    bool is_taken(std::string_view name) const;
    /// Whether the name begins with what a signal's name is, cut to `length` characters, in any letter case.
    bool begins_with_a_signal(std::string_view name, std::size_t length) const;

    /// Declares a signal at a position that was not connected.
    signal occupy(int position, const std::string& name, bool inverted);
    /// Declares a node whose place the fitter chooses.
    signal add_node(const std::string& name);

private:
    signal declared(const std::string& name);

    tree::block& owner_;
    tree::signal_table table_;
};

} // namespace zolt::expander
