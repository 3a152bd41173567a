// A design in its device: the signals, the network that drives them, and the questions asked about both.
#pragma once

#include "lib/support/reporter.hpp"
#include "simulator/device/device_profile.hpp"
#include "simulator/network/gray_counter.hpp"
#include "simulator/network/network.hpp"
#include "simulator/network/placement.hpp"
#include "simulator/network/signals.hpp"

namespace zolt::simulator {

/// An I/O pin and its macrocell; 0 for the one that a signal lacks.
struct pin_and_node {
    int pin = 0;
    int node = 0;
};

class circuit {
public:
    /// Only the signals and their pin nodes; `build_network` adds the rest.
    circuit(const tree::block& source, device_profile profile, placement places, bool exchange_option);

    bool has_register(int signal) const { return nodes.find_first(storage_inputs, signal) != nullptr; }
    bool is_combinatorial(int signal) const { return nodes.has(node_kind::combinatorial, signal); }
    /// Whether one of the nodes that belong to an I/O pin is a register.
    bool cell_has_register(int pin) const;
    /// The signal's register or latch, or null.
    node* storage_of(int signal) const;
    pin_and_node macrocell_of(int signal) const;

    /// Whether the device has numbered nodes beside the global one.
    bool has_buried_nodes() const;
    bool inverted_at_pin(int signal) const;
    /// Whether the listings and checks see the complement of a pin's node.
    bool is_complemented(int signal) const;
    /// Whether the equations do.
    bool feeds_back_complement(int signal) const;
    /// Whether the node of a signal holds the complement of what its readers see.
    bool holds_complement(int signal) const {
        return signals[signal].feedback_inverted && device.family == series::zolt8;
    }
    bool enabled_by_pin(const node& output_enable) const;
    /// Whether the signal has an output enable, and that is known to be off just now.
    bool is_disabled(int signal) const;

    /// The pin whose polarity a signal's register has to produce: the signal itself, its partner, or 0.
    int polarity_pin(int signal) const;
    /// Whether that pin's equation is written in the other polarity than its declaration.
    bool drives_inverted_pin(int signal) const { return signals[polarity_pin(signal)].opposite_polarity(); }
    /// The S6 option of a signal's macrocell.
    bool reset_wins(int signal) const;

    device_profile device;
    placement sites;
    signal_table signals;
    network nodes;
    /// On the 8 series, set and reset of an inverted output are meant for the equation's polarity, not for the pin's.
    bool exchanges_set_and_reset;
    gray_counter counter;

private:
    bool is_plain_register_pin(int signal) const;
};

/// Loads the equations, adds what the device implies, and wires it all.
void build_network(circuit& model, const tree::block& source, support::reporter& log);

} // namespace zolt::simulator
