#include "disasm/fuse_form.hpp"

#include <cassert>

namespace zolt::disasm {
namespace {

/// Where the select fuses come in two halves, each of eight rows with two fuses and two rows with three.
int select_offset_in_halves(int row) {
    constexpr int half = 22;
    constexpr int short_rows = 16;
    constexpr int first_long_row = 18;
    if (row < short_rows)
        return row / 8 * half + row % 8 * 2;
    return (row - first_long_row) / 2 * half + 16 + row % 2 * 3;
}

} // namespace

fuse_form::fuse_form(const device::model& model)
    : model_(model), arch_(model.arch()), offsets_(arch_.cell_layout), shape_(arch_.term_array) {
    assert(shape_.term_rows > 0);
}

int fuse_form::term_fuse(int block, int row, int input) const {
    const int row_fuses = 2 * arch_.matrix.rows;
    const int within_array = row * row_fuses + 2 * input;
    if (arch_.arrays_before_matrices()) // both arrays come first, and the matrices after them
        return block * shape_.term_rows * row_fuses + within_array;
    const int blocks_sharing_base = arch_.block_extra_factor == 0 ? 1 : 2;
    const int matrix_fuses =
        arch_.matrix.rows * (arch_.interleaved() ? arch_.matrix.select_fuses : arch_.matrix.columns);
    return model_.tables().block_bases[block] + blocks_sharing_base * matrix_fuses + model_.block_extra_offset(block) +
           within_array;
}

int fuse_form::cluster_first_term(int cell) const {
    return shape_.first_cluster_row + cell / 2 * shape_.cluster_step + cell % 2 * (shape_.cluster_step / 2);
}

std::vector<int> fuse_form::enable_rows(int io_cell) const {
    const auto& shared = model_.tables().enable_rows;
    if (shared.empty())
        return {cluster_first_term(io_cell * arch_.macrocells_per_io_pin()) - shape_.first_cluster_row};
    const bool upper_half = io_cell >= arch_.io_pins_per_block() / 2;
    const auto pair = upper_half ? shared.end() - 2 : shared.begin();
    return {pair, pair + 2};
}

std::vector<int> fuse_form::select_fuses(int block, int row) const {
    const auto& tables = model_.tables();
    std::vector<int> fuses;
    for (int bit = 0; bit < arch_.matrix.select_fuses && 1 << bit < arch_.columns_of_row(row); ++bit) {
        const int row_offset = arch_.select_fuses_in_halves()                     ? select_offset_in_halves(row)
                               : arch_.lowest_select_fuses_adjacent() && bit == 0 ? row
                                                                                  : 2 * row;
        fuses.push_back(tables.block_bases[block] + row_offset + tables.column_offsets[bit]);
    }
    return fuses;
}

std::optional<int> fuse_form::selected_column(int row, int value) const {
    const int columns = arch_.columns_of_row(row);
    if (columns == 5 && value > 1) // the lowest fuse only tells the first two columns apart
        value = value / 2 + 1;
    if (arch_.select_bits_reordered())
        value = (value & 1) << 1 | (value & 2) << 2 | (value & 4) | (value & 8) >> 3;
    if (columns == 12 && value > 5) // two banks of six columns
        value -= 2;
    return value < columns ? std::optional(value) : std::nullopt;
}

int fuse_form::block_clock_fuse(int block, int clock) const {
    return term_fuse(block, shape_.term_rows, 0) + clock;
}

int fuse_form::low_power_fuse(int block, int cell) const {
    return arch_.total_fuses() - 1 - block * arch_.macrocells_per_block - cell;
}

} // namespace zolt::disasm
