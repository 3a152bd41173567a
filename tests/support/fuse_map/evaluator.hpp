// A programmed chip: fuses and pin levels in, pin levels out. It takes any fuses at all.
#pragma once

#include "lib/jedec/fuse_image.hpp"
#include "tests/support/fuse_map/placed_design.hpp"

namespace zolt::test {

class fuse_evaluator {
public:
    /// Powers the chip up with all pins held low. `fuses` must hold at least the array.
    fuse_evaluator(device::part id, const jedec::fuse_image& fuses);

    /// Sets the level that the outside world puts on a pin. It counts while the pin's output is off, and takes effect
    /// with the next `settle`.
    void drive(int pin, bool level) { outside_.at(pin) = level; }

    /// Forces a register, likewise.
    void preload(int node, bool value) { nodes_.at(node) = value; }

    /// Lets the chip come to rest. Data arrives before the clocks that changed with it. False when it oscillates.
    bool settle();

    /// What the chip puts on a pin; nothing while that output is off.
    std::optional<bool> output(int pin) const;
    /// What the pin's macrocell offers it, enabled or not.
    bool output_level(int pin) const;
    bool node_value(int node) const { return nodes_.at(node); }

private:
    /// Every kind of cell of every series, in one form.
    struct cell {
        int node = 0;
        storage kind = storage::combinatorial;
        std::vector<term> sum;
        term xor_term, clock, reset, preset;
        bool inverts_input = false;
        bool inverts_clock = false;
        bool last_clock = false;
    };
    struct driver {
        int node = 0;
        bool inverts = false;
        term enable;
    };
    class reader;

    bool value_of(const term& factors) const;
    bool input_of(const cell& c) const;
    bool clock_of(const cell& c) const { return value_of(c.clock) != c.inverts_clock; }
    bool resting_value(const cell& c) const;
    bool settle_levels();
    bool take_clock_edges();

    std::vector<cell> cells_;
    std::map<int, driver> drivers_;
    std::vector<bool> outside_, pads_, nodes_;
};

} // namespace zolt::test
