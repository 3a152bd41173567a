#include "jtag/input/fuse_layout.hpp"

#include "jtag/basics/diagnostics.hpp"

#include <algorithm>

namespace zolt::jtag {
namespace {

long entry(const std::vector<long>& table, long index, std::string_view label) {
    check_range(index, 0, std::ssize(table), label);
    return table[index];
}

long divisor(long value) {
    if (value == 0)
        throw fatal_error("Val 0");
    return value;
}

class row_composer {
public:
    row_composer(const array_geometry& geometry, int row)
        : geometry_(geometry), row_(row), fuses_(geometry.columns, fuse_layout::no_fuse) {}

    std::vector<int> compose(const std::vector<long>& arch_columns) && {
        if (geometry_.array_rows.holds(row_)) {
            place_array_columns();
        } else if (geometry_.arch_rows.holds(row_)) {
            place_extra_bits();
            place_fields();
            place_block_columns(arch_columns);
        } else {
            throw fatal_error("Array+Arch");
        }
        return std::move(fuses_);
    }

private:
    void place(long column, long fuse, std::string_view label = "ColCnt") {
        check_range(column, 0, geometry_.columns, label);
        check_range(fuse, 0, geometry_.fuse_map_size, "Map");
        fuses_[column] = static_cast<int>(fuse);
    }

    void place_array_columns() {
        const long width = divisor(geometry_.block_width);
        for (long column = 0; column < geometry_.columns; ++column) {
            const long block = std::ssize(geometry_.block_base) - 1 - column / width;
            const long fuse =
                entry(geometry_.block_base, block, "BlkI?") + row_ + column % width * geometry_.column_stride;
            const bool behind_gap = geometry_.gap_start > 0 && fuse >= geometry_.gap_start;
            place(column, behind_gap ? fuse + geometry_.gap_size : fuse);
        }
    }

    void place_extra_bits() {
        const auto& extra = geometry_.extra;
        const auto listed = std::ranges::find(extra.rows, row_);
        if (listed == extra.rows.end())
            return;
        for (std::size_t bit = 0; bit < extra.columns.size(); ++bit)
            place(extra.columns[bit], extra.row_base[listed - extra.rows.begin()] + extra.offsets[bit]);
    }

    void place_fields() {
        for (const auto& field : geometry_.fields)
            for (int bit = 0; field.row == row_ && bit < field.bit_count; ++bit)
                place(field.column_of(bit), field.first_fuse + bit * field.fuse_step);
    }

    void place_block_columns(const std::vector<long>& columns) {
        for (long k = 0; k < std::ssize(columns); ++k) {
            const long group_size = divisor(geometry_.arch_group);
            const long in_group = entry(geometry_.arch_row_base, row_ - geometry_.arch_rows.first, "ARW") +
                                  k % group_size * geometry_.arch_step;
            for (long block = 0; block < std::ssize(geometry_.arch_block_offset); ++block) {
                const long group = block * (std::ssize(columns) / group_size) + k / group_size;
                place(geometry_.arch_block_offset[block] + columns[k],
                      entry(geometry_.arch_group_base, group, "ABI") + in_group, "SRC");
            }
        }
    }

    const array_geometry& geometry_;
    int row_;
    std::vector<int> fuses_;
};

} // namespace

fuse_layout::fuse_layout(const array_geometry& geometry, access how) : fuse_map_size_(geometry.fuse_map_size) {
    const auto& arch_columns = how == access::program ? geometry.arch_columns_program : geometry.arch_columns_verify;
    for (int row = 0; row < geometry.rows; ++row)
        fuses_.push_back(row_composer(geometry, row).compose(arch_columns));
}

bits fuse_layout::used_columns(std::size_t row) const {
    bits used;
    for (const int fuse : fuses_[row])
        used.push_back(fuse != no_fuse);
    return used;
}

row_map fuse_layout::rows_of(const jedec::fuse_image& fuses) const {
    row_map rows;
    for (const auto& row : fuses_) {
        auto& cells = rows.emplace_back();
        for (const int fuse : row)
            cells.push_back(fuse != no_fuse && fuses[fuse]);
    }
    return rows;
}

partial_image fuse_layout::fuses_of(const row_map& rows) const {
    partial_image image{jedec::fuse_image(fuse_map_size_), jedec::fuse_image(fuse_map_size_)};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            if (const int fuse = fuse_of_cell(row, column); fuse != no_fuse) {
                image.values.set(fuse, rows[row][column]);
                image.known.set(fuse, true);
            }
        }
    }
    return image;
}

} // namespace zolt::jtag
