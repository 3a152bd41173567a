// Where each JEDEC fuse lies in the programming array.
//
// A chip is programmed and read a row at a time. In an array row the columns step through the fuse map in regular
// blocks; an architecture row is pieced together from configuration fuses, named fields and single extra bits. The
// rules are worked out once, and checked, into a table from row and column to fuse, which serves programming,
// verifying, condensing and the SVF masks alike.
#pragma once

#include "jtag/input/bits.hpp"
#include "lib/jedec/fuse_image.hpp"

#include <vector>

namespace zolt::jtag {

/// Fuses with a name, such as those of the JEDEC fields E and U.
struct fuse_field {
    static constexpr char no_letter = ' ';
    static constexpr char usercode_letter = 'U';

    int row = 0;
    int bit_count = 0;
    long first_fuse = 0; ///< of bit 0
    long fuse_step = 0;
    long column_step = 0;
    long first_column = 0;
    char letter = no_letter;
    bool in_checksum = false;
    bool read_as_usercode = false;      ///< a JEDEC verification takes its bits from the USERCODE
    bool rebuilt_from_usercode = false; ///< and so does a condensed one

    /// The JEDEC field occupies `bit_count` fuses from this one upwards.
    long lowest_fuse() const { return fuse_step < 0 ? first_fuse - bit_count + 1 : first_fuse; }
    long column_of(int bit) const { return first_column + bit * column_step; }
};

struct row_range {
    int first = 0;
    int last = 0;

    bool holds(int row) const { return first <= row && row <= last; }
};

/// The same few columns in each of a list of architecture rows.
struct extra_bits {
    std::vector<long> rows;
    std::vector<long> row_base;
    std::vector<long> columns;
    std::vector<long> offsets;
};

/// The rules as the part data file gives them.
struct array_geometry {
    int rows = 0;
    int columns = 0;
    long fuse_map_size = 0;

    row_range array_rows;
    long column_stride = 0;
    std::vector<long> block_base;
    int block_width = 0;
    long gap_size = 0;
    long gap_start = 0;

    row_range arch_rows;
    std::vector<long> arch_columns_program;
    std::vector<long> arch_columns_verify;
    int arch_group = 0;
    std::vector<long> arch_block_offset;
    long arch_step = 0;
    std::vector<long> arch_group_base;
    std::vector<long> arch_row_base;

    std::vector<fuse_field> fields;
    extra_bits extra;
};

/// The cells of the programming array, by row and then by column.
using row_map = std::vector<bits>;

/// Fuses of which only some are known.
struct partial_image {
    jedec::fuse_image values;
    jedec::fuse_image known;
};

class fuse_layout {
public:
    /// An architecture column may be read at another place than it is written.
    enum class access { program, verify };
    static constexpr int no_fuse = -1;

    fuse_layout() = default;

    /// Fatal when a rule leads outside a row, a table or the fuse map, or a row has no rule.
    fuse_layout(const array_geometry& geometry, access how);

    int fuse_of_cell(std::size_t row, std::size_t column) const { return fuses_[row][column]; }

    /// Which columns of a row hold a fuse.
    bits used_columns(std::size_t row) const;

    /// A cell without a fuse is 0.
    row_map rows_of(const jedec::fuse_image& fuses) const;
    partial_image fuses_of(const row_map& rows) const;

private:
    std::vector<std::vector<int>> fuses_;
    std::size_t fuse_map_size_ = 0;
};

} // namespace zolt::jtag
