// What the macrocells of a device can build, as far as that decides the form of an equation.
#pragma once

#include "lib/support/reporter.hpp"

#include <optional>
#include <span>
#include <string>

namespace zolt::minimiser {

/// What the devices of one series share.
struct series_traits {
    /// An exclusive-or gate follows the sum. With one input tied it inverts the sum, at no cost in product terms.
    bool has_xor = false;
    /// The inverter, if any, stands behind the register, so the polarity of an equation shows at power-up and reset.
    bool polarity_is_visible = false;
    int cluster_size = 1; ///< product terms are allotted in clusters of this many
    int min_pterm_limit = 0;
    int min_pterm_threshold = 0;
};

struct device_traits : series_traits {
    std::string name;
    int code = 0;
    int pin_count = 0;
    int node_count = 0;

    // What the device's architecture says; nothing for a device that lib/device does not know.
    int max_product_terms = 0;        ///< of one macrocell; 0 when unknown
    bool inverts_clocks = false;      ///< a register can be clocked on either edge of its clock term
    bool has_clock_modes = false;     ///< a register is synchronous or asynchronous, and the latter has fewer terms
    bool upper_clocks_global = false; ///< clock pins 2 and 3 reach only synchronous registers
    std::span<const int> clock_pins;  ///< the dedicated ones, as the device's description gives them

    /// Which of the dedicated clock inputs a pin is.
    std::optional<int> clock_pin_number(int pin) const;
};

// Both look in the device table, and end the run unless they find a ZOLT device.
device_traits identify_device(int code, support::reporter& log);
device_traits identify_device(const std::string& name, support::reporter& log);

} // namespace zolt::minimiser
