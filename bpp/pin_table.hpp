// The declarations of one block while pairing changes them. Positions count from 1 through the pins, the nodes, the
// floating pins and the floating nodes; 0 is no position. They stay put when a floating signal is given a place.
#pragma once

#include "lib/tree/signal_table.hpp"

#include <unordered_map>

namespace zolt::bpp {

struct pin_record : tree::signal_entry {
    bool paired_by_design = false; ///< its own declaration has a PAIR, so automatic pairing leaves it alone
    bool moved_away = false;       ///< what is left in a floating list of a signal that was given a place
    bool was_placed = false;       ///< such a signal, in its new place

    bool is_pin() const { return place == tree::signal_place::pin || place == tree::signal_place::floating_pin; }
    bool is_node() const { return place == tree::signal_place::node || place == tree::signal_place::floating_node; }
    bool is_floating_pin() const { return place == tree::signal_place::floating_pin; }
    bool is_floating_node() const { return place == tree::signal_place::floating_node; }
    bool is_paired() const { return is_signal() && !moved_away && !pair.empty(); }
    bool is_stored() const { return storage == tree::token::registered || storage == tree::token::latched; }
};

class pin_table {
public:
    explicit pin_table(const tree::block& block);

    int size() const { return static_cast<int>(records_.size()); }
    int position_of(const std::string& signal) const;
    /// Whether the block has such a signal. Unlike a position, that includes the arguments of a MACREF.
    bool knows(const std::string& signal) const { return signals_.find(signal) != 0; }
    int position_of_node(int node) const { return pin_count_ + node; }
    /// The node number of a signal; it is no node of the device unless the signal is a numbered node.
    int node_of(const std::string& signal) const { return position_of(signal) - pin_count_; }

    /// Where there is no declaration, a record that is neither pin nor node.
    const pin_record& at(int position) const;
    const pin_record& operator[](const std::string& signal) const { return at(position_of(signal)); }
    tree::token storage_of(const std::string& signal) const { return (*this)[signal].storage; }

    /// Whether it is an unused pin or node of the device.
    bool is_free(int position) const;
    /// How many nodes, or pins, name `partner` as theirs.
    int nodes_paired_with(const std::string& partner) const;
    int pins_paired_with(const std::string& partner) const;

    void set_pair(const std::string& signal, const std::string& partner);
    void drop_pair(const std::string& signal) { set_pair(signal, {}); }
    /// Gives a floating signal a free position.
    void move(const std::string& signal, int position);

    void write_to(tree::block& block) const;

private:
    pin_record& record_at(int position) { return records_.at(static_cast<std::size_t>(position - 1)); }

    tree::signal_table signals_; // as they were read
    int pin_count_;
    std::vector<pin_record> records_;
    std::unordered_map<std::string, int> positions_;
    pin_record undeclared_;
};

} // namespace zolt::bpp
