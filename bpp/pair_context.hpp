// What the steps of pairing work on: the device, the pin table and the log, and once the equations are known, those
// too.
#pragma once

#include "bpp/equation_set.hpp"
#include "bpp/pin_table.hpp"
#include "lib/device/database.hpp"

#include <functional>
#include <map>
#include <set>

namespace zolt::bpp {

/// What all steps of pairing work on, and what they ask about it.
struct pairing_context {
    const device::database& device;
    pin_table& pins;
    support::reporter& log;
    std::set<std::string> driven_by_states; ///< their equations are yet to come from the expander
    std::set<std::string> named_elsewhere;  ///< by state machines and MACREFs, whose equations may read them
    std::map<std::string, std::set<char>> block_letters; ///< of the ZOLT_SEG_ groups that a signal is in

    /// The device that has no pinout, on which any pin pairs with any node.
    bool pairs_freely() const;
    /// Whether the device's input registers lack set and reset.
    bool inputs_lack_reset() const;

    /// Calls `check` with the name of every signal that has a partner. An error ends only that signal's check.
    void for_each_pair(const std::function<void(const std::string&)>& check) const;

    /// The first free position among the device's `pins` or `nodes`, or 0.
    int free_pin(const std::vector<int>& numbers) const;
    int free_node(const std::vector<int>& numbers) const;
};

/// The same together with the equations of one section.
struct equation_context : pairing_context {
    equation_set& equations;

    /// An equation for the signal's value, or null.
    const equation* value_equation(const std::string& signal) const;
    /// That, or else its set or reset.
    const equation* own_equation(const std::string& signal) const;
    bool is_driven(const std::string& signal) const;
    bool has_set_or_reset(const std::string& signal) const;

    /// The signal that an equation only copies into a node, perhaps inverted or into .T; else null.
    const std::string* copied_signal(const equation& candidate) const;
    std::vector<const equation*> copies_of(const std::string& signal) const;

    /// Whether an input register could have this node's clock.
    bool clock_acceptable(const std::string& node) const;
};

} // namespace zolt::bpp
