// A design as a fitter leaves it: sums of products in numbered macrocells, on numbered pins.
//
//     placed_design design{.device = device::part::zolt845};
//     design.cells[2] = {.kind = storage::t, .sum = {{pin(4)}, {!node(3), pin(54)}}};
//     design.outputs[5] = {.node = 2};
//     folder.write("d.jed", jedec_text(design));
#pragma once

#include "lib/device/family.hpp"

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zolt::test {

/// The level at a pin, or the value of a macrocell or input register.
struct site {
    bool is_node = false;
    int number = 0;

    auto operator<=>(const site&) const = default;
};

struct literal {
    site source;
    bool inverted = false;

    literal operator!() const { return {source, !inverted}; }
    bool operator==(const literal&) const = default;
};

inline literal pin(int number) {
    return {{false, number}};
}
inline literal node(int number) {
    return {{true, number}};
}

using product = std::vector<literal>; ///< true when empty
using term = std::optional<product>;  ///< false when there is none

enum class storage { combinatorial, d, t, latch };

struct placed_cell {
    storage kind = storage::combinatorial;
    std::vector<product> sum;
    term xor_term; ///< 7xx and 8xx

    /// On the 5xx and 6xx between the cell and its pin; on the 7xx and 8xx between the sum and the register.
    bool inverted = false;

    /// A buried node that stores the level of the pin beside it. It has no sum.
    bool input_register = false;

    /// One of the block's clocks. A register takes its rising edge; a latch is open while it is low on the 6xx, and
    /// while it is high on the 7xx and 8xx.
    int clock = 0;

    /// 7xx and 8xx: the cell does without the block's reset and preset, and has only clocks 0 and 1. In return it
    /// has a clock term, and either a reset or a preset term. A macrocell of the 615 always has all three.
    bool own_terms = false;
    term clock_term;             ///< replaces `clock` when there is one
    bool clock_inverted = false; ///< any clock of the 615; a clock term of the 7xx and 8xx
    term reset;
    term preset;

    /// 7xx and 8xx without `own_terms`: the block's reset presets this cell, and the other way round.
    bool swapped = false;
    bool low_power = false;

    /// The fuse that exchanges reset and preset also makes the register wake up high.
    bool powers_up_high() const { return own_terms ? preset.has_value() : swapped; }
};

struct placed_output {
    int node = 0;
    term enable = product{}; ///< on the 5xx and 6xx, the 615 apart, the pins of a block share a few terms
};

struct placed_block {
    term reset;
    term preset;
    std::array<bool, 4>
        clock_crossed{}; ///< 7xx and 8xx: that clock is the inverse of its partner pin (0 and 1, 2 and 3)
};

struct placed_design {
    device::part device{};
    std::string name = "FITTED";
    std::map<int, placed_cell> cells;     ///< by node
    std::map<int, placed_output> outputs; ///< by pin
    std::map<int, placed_block> blocks;

    /// 7xx and 8xx, by pin: which of its input switches carries the pin in place of a node. By default the first;
    /// but none, which is 3, when the pin has an input register.
    std::map<int, int> pin_switches;

    /// For the notes of the fuse map, which take them as they stand, and for the placement file.
    std::map<site, std::string> names;
    std::uint32_t usercode = 0;
    bool hold_time = false;
};

} // namespace zolt::test
