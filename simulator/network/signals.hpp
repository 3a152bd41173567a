// Every pin and buried node by its number. The numbers run through the declaration lists, so a fixed pin has its pin
// number; then come the arguments of the design's MACREF, and last the nodes that only the device's rules know.
#pragma once

#include "lib/tree/design.hpp"

#include <cassert>
#include <string>
#include <unordered_map>
#include <vector>

namespace zolt::simulator {

enum class direction {
    input,       ///< no equation drives it
    output,      ///< an equation always drives it
    three_state, ///< it has an output enable
    internal,    ///< made by a rule of the device
    hidden,      ///< likewise, and never named in a message about oscillation
};

struct signal : tree::declaration {
    simulator::direction direction = direction::internal;
    bool paired = false;           ///< it has a partner, so its pin and its register are read apart
    bool pin_with_partner = false; ///< it is a pin whose own declaration names the partner

    bool equation_inverted = false; ///< its equation is written for "/name"
    bool clock_inverted = false;    ///< its clock equation is written for "/name.CLKF"
    bool output_inverted = false;   ///< the device inverts its equation ahead of the register
    bool feedback_inverted = false; ///< its readers take the complement of what it holds

    bool dedicated_clock = false; ///< one of the device's clock pins
    bool is_clock = false;        ///< some clock equation is this signal alone, or its complement
    bool in_clock_equation = false;
    bool used_otherwise = false; ///< another kind of equation reads it, or drives it

    std::vector<int> cell_nodes; ///< of an I/O pin: its macrocell, then its other nodes
    int cell_pin = 0;            ///< of a macrocell: its I/O pin
    bool cell_from_pair = false; ///< an output pair says so, which holds even while signals are floating

    bool clock_only() const { return in_clock_equation && !used_otherwise; }
    /// Whether its equation is written in the other polarity than its declaration.
    bool opposite_polarity() const { return inverted != equation_inverted; }
    /// With the '/' of its declaration.
    std::string written_name() const { return inverted ? "/" + name : name; }
};

class signal_table {
public:
    /// `physical_pins` is 0 when the device does not tell. Numbers up to `highest` exist, but without names.
    signal_table(const tree::block& source, int physical_pins, int highest);

    /// Number 0 is an entry without a name, which stands for no signal.
    signal& operator[](int number) { return entries_[checked(number)]; }
    const signal& operator[](int number) const { return entries_[checked(number)]; }

    /// The lowest number with that name, or 0. Nodes that the device's rules add are not found.
    int find(const std::string& name) const;

    int highest() const { return static_cast<int>(entries_.size()) - 1; }
    /// The last signal that the design names.
    int last_named() const { return last_named_; }
    int last_declared() const { return last_declared_; }
    int last_floating_pin() const { return last_floating_pin_; }
    /// The last pin or node with a fixed number.
    int last_position() const { return last_position_; }
    int physical_pins() const { return physical_pins_; }

    /// On the package now, or once it is placed.
    bool is_pin(int number) const {
        return (number > 0 && number <= physical_pins_) || (number > last_position_ && number <= last_floating_pin_);
    }
    bool is_declared_node(int number) const { return number > 0 && number <= last_declared_ && !is_pin(number); }

private:
    std::size_t checked(int number) const {
        assert(number >= 0 && number <= highest());
        return static_cast<std::size_t>(number);
    }
    /// Only a pin's own declaration can pair it with a partner.
    enum class declared_as { pin, not_a_pin };
    void add(const tree::declaration& declared, declared_as kind);

    std::vector<signal> entries_;
    std::unordered_map<std::string, int> numbers_;
    int last_position_ = 0;
    int last_floating_pin_ = 0;
    int last_declared_ = 0;
    int last_named_ = 0;
    int physical_pins_ = 0;
};

} // namespace zolt::simulator
