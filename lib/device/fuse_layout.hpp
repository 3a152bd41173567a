// Where a device's fuse map keeps the product terms of a block and the configuration of a macrocell. A block is a
// switch matrix, then the rows of its product-term array, each with a true and a complement fuse for every matrix row,
// then the configuration fuses of its cells.
#pragma once

#include <optional>

namespace zolt::device {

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

} // namespace zolt::device
