// All that the programmer knows of one kind of chip: its part data file (.jdf) and its BSDL file (.bsm) together.
// Once both are read, every fuse, column and cell number in here is known to be in range.
#pragma once

#include "jtag/input/fuse_layout.hpp"

#include <optional>
#include <string>

namespace zolt::jtag {

/// Positions in the opcode table.
enum class instruction {
    extest = 0,
    sample = 1,
    intest = 2,
    idcode = 3,
    usercode = 4,
    row = 6,
    column = 7,
    erase = 8,
    program = 9,
    verify = 10,
    security_1 = 11,
    security_2 = 12,
    preload = 13,
    enable = 17,
};

/// The values are those of the part data file. The three from `other` on are pins that the vectors may say anything
/// about, such as the test pins.
enum class pin_kind {
    input = 110,
    tristate_output = 111,
    output = 112,
    clock = 113,
    bidirectional = 114,
    not_logic = 115,
    other = 116,
    last_other = 118,
};

struct vector_pin {
    pin_kind kind = pin_kind::other;
    int input_cell = -1;
    int output_cell = -1;
    int enable_cell = -1;

    bool is_input_only() const { return kind == pin_kind::input || kind == pin_kind::clock; }
    bool has_output() const { return output_cell >= 0; }
    bool has_enable() const { return enable_cell >= 0; }
};

/// The level that one register takes before a function test.
struct preload_cell {
    bool value = false;
    std::optional<long> fuse; ///< if given, the level is the opposite of `value` unless this fuse equals `match`
    int match = 0;
};

enum class cell_function { undescribed, input, output, control };

struct bsr_cell {
    std::string port_name = "<none>";
    cell_function function = cell_function::undescribed;
    bool disable_value = false; ///< the level of the control cell that turns this output off
};

/// Where one pin of a converted test vector gets its symbol.
struct pin_source {
    std::optional<int> pin; ///< an index into the source vector
    char fixed = 'N';       ///< without one
};

struct part_type {
    std::string bsdl_name;

    std::string jdf_device; ///< empty when the file has no pin list
    int pin_count = 0;      ///< negative: maps of this part must not be converted
    std::vector<pin_source> pin_sources;

    int program_ms = 0;
    int erase_ms = 0;
    int fuses_per_line = 0;
    long jedec_fuse_count = 0;
    int jedec_pins = 0;

    int instruction_length = 0;
    std::vector<std::uint32_t> opcodes;
    bits enable_value;
    expected_bits idcode;
    int usercode_length = 0;

    array_geometry geometry;
    fuse_layout program_layout;
    fuse_layout verify_layout;

    int bsr_length = 0; ///< 0 in the part data file leaves it to the BSDL file
    int vector_bsr_length = 0;
    std::vector<bsr_cell> bsr_cells;
    std::vector<vector_pin> vector_pins;
    std::vector<preload_cell> preloads;

    /// The first field with that letter, or null.
    const fuse_field* field(char letter) const {
        for (const auto& each : geometry.fields)
            if (each.letter == letter)
                return &each;
        return nullptr;
    }

    /// The first U field whose bit 0 is its highest fuse, or null.
    const fuse_field* descending_usercode() const {
        for (const auto& each : geometry.fields)
            if (each.letter == fuse_field::usercode_letter && each.fuse_step < 0)
                return &each;
        return nullptr;
    }
};

/// Counts and widths of the part files are 16-bit numbers.
constexpr long count_limit = 1 << 15;

} // namespace zolt::jtag
