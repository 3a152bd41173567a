// What is fixed about each ZOLT device: its counts, the layout of its fuses and what its macrocells can build. Pin
// numbers, wiring and fuse addresses come from its description in data/devices/, through its model file.
//
// Nodes are numbered in one of three ways. Node 1 is the global reset node, and the cells begin at node 2.
//   5xx       every node is a macrocell, with one I/O pin of its own
//   6xx       even nodes drive the I/O pins, and each odd node is the buried cell beside its even neighbour
//   7xx, 8xx  all macrocells first, routed to the pins; then, on the 8xx, one input cell for each I/O pin
#pragma once

#include "lib/device/family.hpp"
#include "lib/device/fuse_layout.hpp"

#include <span>

namespace zolt::device {

constexpr int first_node = 2;

struct package {
    int pins = 0;
    int io_pins = 0;
    int dedicated_inputs = 0; ///< pins that feed the switch matrix directly; on most devices the clocks are among them
    int gnd_pins = 0;
    int vcc_pins = 0;
    int test_pins = 0;
};

struct matrix_shape {
    int rows = 0;         ///< the inputs of a block's product-term array
    int columns = 0;      ///< the sources among which a row chooses
    int select_fuses = 0; ///< of one row, in binary code; 0 where every column has a fuse of its own
};

struct architecture : family_member {
    part model_file{}; ///< the device whose model file this one reads
    device::package package;
    int blocks = 0;
    int macrocells_per_block = 0; ///< on the 6xx the odd, buried cells count too
    int clocks = 0;
    matrix_shape matrix;
    int cell_fuses = 0;     ///< configuration fuses of a macrocell
    int odd_cell_fuses = 0; ///< the same for odd cells
    int enable_rows = 0;    ///< product terms of a block that its pins share as output enables
    int array_fuses = 0;
    int low_power_fuses = 0;
    int usercode_bits = 0;
    bool has_hold_time_fuse = false;
    int block_extra_factor = 0; ///< where blocks share a matrix in pairs: from the first block's array to the second's
    array_shape term_array;
    cell_offsets cell_layout;
    int max_product_terms = 0;        ///< that one macrocell can gather
    bool own_clock_terms = false;     ///< a register can be clocked by a product term of its own, on either edge
    bool upper_clocks_global = false; ///< clock pins 2 and 3 reach only synchronous registers

    constexpr bool is(series which) const { return series_of(id) == which; }

    /// The 5xx and 6xx, where a pin is wired to the node of its own position.
    constexpr bool interleaved() const { return is(series::zolt5) || is(series::zolt6); }

    constexpr int io_pins_per_block() const { return package.io_pins / blocks; }
    constexpr int total_macrocells() const { return blocks * macrocells_per_block; }
    constexpr int macrocells_per_io_pin() const { return total_macrocells() / package.io_pins; }
    constexpr int buried_nodes() const { return is(series::zolt6) || is(series::zolt8) ? package.io_pins : 0; }
    constexpr int last_node() const {
        return first_node - 1 + total_macrocells() + (interleaved() ? 0 : buried_nodes());
    }

    /// An I/O cell offers the switch matrix its pin and its macrocell, and its buried node when it has one.
    constexpr int inputs_per_io_cell() const { return buried_nodes() == 0 ? 2 : 3; }
    constexpr int matrix_inputs() const { return package.io_pins * inputs_per_io_cell(); }
    /// The 615, whose odd cells are input cells and nothing else: no output, no set or reset of their own.
    constexpr bool odd_cells_input_only() const { return id == part::zolt615; }
    /// The 846, where the partners of a pair keep the set and reset that the design gave each, so none is copied.
    constexpr bool partners_keep_own_controls() const { return id == part::zolt846; }
    /// The 510 has a table for each of its two blocks; elsewhere all blocks are wired alike.
    constexpr int matrix_tables() const { return id == part::zolt510 ? 2 : 1; }
    /// The 510 keeps the product-term arrays of both blocks first in its fuse map, and the matrices after them;
    /// elsewhere each block's matrix comes just before its array.
    constexpr bool arrays_before_matrices() const { return id == part::zolt510; }
    /// The 510 packs the select fuses of its rows in two halves of its own pattern.
    constexpr bool select_fuses_in_halves() const { return id == part::zolt510; }
    /// On the 511 the lowest select fuses of successive rows lie side by side; every other select fuse, and all of
    /// them elsewhere, lies two fuses after that of the row before.
    constexpr bool lowest_select_fuses_adjacent() const { return id == part::zolt511; }
    /// On the 611 the fuses of a row's select code hold the bits of its column number in another order.
    constexpr bool select_bits_reordered() const { return id == part::zolt611; }
    /// How many columns of a row are wired. Only the 510 has short rows.
    constexpr int columns_of_row(int row) const {
        if (id != part::zolt510 || row >= 18)
            return matrix.columns;
        return row < 16 ? 4 : 1;
    }

    /// Where polarity is chosen ahead of a pin's flip-flop, which then holds the pin's level in either form of the
    /// equation: low at power-up and after reset, high after set. Elsewhere it holds the right side of the equation.
    constexpr bool registers_hold_pin_level() const { return !interleaved(); }

    /// The macrocells among which an I/O pin chooses its driver.
    constexpr int routing_choices() const { return interleaved() ? 0 : 8; }

    /// The fuses behind the array: the hold-time fuse, then the low-power fuses.
    constexpr int extra_fuses() const { return (has_hold_time_fuse ? 1 : 0) + low_power_fuses; }
    constexpr int total_fuses() const { return array_fuses + extra_fuses(); }
};

/// Null for a device that has none.
const architecture* find_architecture(part id);

/// Every device with an architecture; those without a code are numbers that only the model knows.
std::span<const architecture> architectures();

} // namespace zolt::device
