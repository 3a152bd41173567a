// The geometry of a fuse map. A block is a switch matrix, then the rows of its product-term array, each with a true
// and a complement fuse for every matrix row, then the configuration fuses of its cells.
#pragma once

#include "lib/device/model.hpp"

#include <optional>

namespace zolt::disasm {

/// From a cell's first configuration fuse; nothing where the device has no such fuse.
using fuse_offset = std::optional<int>;

/// Two fuses that are read as a number from 0 to 3.
struct fuse_pair {
    fuse_offset low, high;
};

struct cell_offsets {
    fuse_pair type, clock, steering, enable;
    fuse_offset polarity;
    fuse_pair input_clock;    ///< of an odd cell; on the 615 its low bit inverts the clock, and the high bit chooses it
    fuse_offset input_latch;  ///< of an odd cell
    fuse_offset term_use;     ///< 0: the cluster's first term is the macrocell's exclusive-or input
    fuse_offset cluster_mode; ///< 0: its second and third terms are the macrocell's clock, and its reset or preset
    fuse_offset swap;         ///< 0: reset and preset are exchanged
    int output_route = 0;     ///< three fuses, in the I/O cell's first macrocell
    int input_switch = 0;     ///< two fuses in its second macrocell; one on the 7xx
};

struct array_shape {
    int term_rows = 0;
    int reset_row = 0;
    int preset_row = 0;
    int first_cluster_row = 0;
    int cluster_size = 0;
    int cluster_step = 0; ///< from a cell's cluster to that of the next cell but one
};

class fuse_form {
public:
    explicit fuse_form(const device::model& model);

    const cell_offsets& offsets() const { return offsets_; }
    const array_shape& shape() const { return shape_; }

    /// The true fuse of a block input in a product term. The complement fuse follows it.
    int term_fuse(int block, int row, int input) const;
    int cluster_first_term(int cell) const;
    /// The terms that can enable the output of an I/O cell.
    std::vector<int> enable_rows(int io_cell) const;

    /// 5xx and 6xx: the fuses that choose a matrix row's column, least significant first.
    std::vector<int> select_fuses(int block, int row) const;
    /// The column that their value stands for; nothing for none.
    std::optional<int> selected_column(int row, int value) const;

    /// 7xx and 8xx: at 0, the block's clock is the inverse of the partner clock pin.
    int block_clock_fuse(int block, int clock) const;
    int low_power_fuse(int block, int cell) const;

private:
    const device::model& model_;
    const device::architecture& arch_;
    cell_offsets offsets_;
    array_shape shape_;
};

} // namespace zolt::disasm
