// Where every field of a device lies in its fuse map, for the encoder and the evaluator.
//
// This is a second opinion. It reads the model file itself and lays a block out field after field, where the
// disassembler computes addresses, so that a slip in either shows as a disagreement.
#pragma once

#include "lib/device/architecture.hpp"
#include "tests/support/fuse_map/placed_design.hpp"

namespace zolt::test {

/// The fuses of one number, least significant first. Empty where the device has no such field.
using field = std::vector<int>;

/// The first fuse of a product term. Each input of the block has two: true, then complement.
using term_row = int;

struct cell_layout {
    int node = 0;
    field type, polarity, clock, steering, enable_mode;
    field no_xor, no_swap, no_own_terms;
    std::vector<term_row> cluster;  ///< on the 7xx and 8xx, the first three double as exclusive-or, clock and reset
    std::vector<term_row> controls; ///< 615: clock, reset, preset
};

struct io_layout {
    int pin = 0;
    int home_cell = 0;
    int buried_node = 0;
    std::vector<term_row> enables;
    std::vector<int> route_cells; ///< by the value of `route`
    field route, input_switch;
    field input_latch, input_clock, input_clock_inverted; ///< of an input cell that is no macrocell too (615, 8xx)
};

struct matrix_row {
    field select;
    std::vector<int> sources; ///< by column
};

struct block_layout {
    std::vector<matrix_row> matrix;
    std::vector<cell_layout> cells;
    std::vector<io_layout> pins;
    std::vector<term_row> shared_enables;
    std::vector<term_row> reset_and_preset;
    field straight_clocks;
    field spare;
};

class chip_layout {
public:
    explicit chip_layout(device::part id);

    const device::architecture& arch;
    std::vector<block_layout> blocks;
    std::vector<int> dedicated_inputs;
    std::vector<int> clock_pins;

    bool is_615() const { return arch.id == device::part::zolt615; }

    /// The I/O cell that a matrix source belongs to; null for a dedicated input.
    const io_layout* io_of_source(int source) const;
    /// What a matrix source carries when its I/O cell's input switch has that value.
    site site_of_source(int source, int switch_value) const;

    /// The value of a row's select fuses that chooses a column.
    std::uint64_t select_code(int row, int column) const;

    /// The cell, of a block's `cells`, that a steering code sends a cluster to; negative when it cuts the cluster off.
    int steered_to(int cluster, int code) const;

    int low_power_fuse(int node) const;
};

// Codes of the fields.
constexpr int steering_codes = 4;
enum enable_code { never_enabled, first_enable, always_enabled, second_enable };
constexpr storage storage_of_code[] = {storage::d, storage::t, storage::latch, storage::combinatorial};

} // namespace zolt::test
