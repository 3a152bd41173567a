// The geometry of a fuse map: the addresses of a block's product terms and of its cells' configuration fuses, from the
// layout that the device's architecture gives.
#pragma once

#include "lib/device/model.hpp"

#include <optional>
#include <vector>

namespace zolt::disasm {

using device::array_shape;
using device::cell_offsets;
using device::fuse_offset;
using device::fuse_pair;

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
