// The device model file PHY_<n>.DAT: decimal numbers in a fixed order, with the counts that the architecture gives.
#pragma once

#include "lib/device/architecture.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::device {

/// The tables of the file, in its order.
struct model_tables {
    std::vector<int> enable_rows;    ///< in pairs; with two pairs, the second serves the upper half of a block's pins
    std::vector<int> io_pins;        ///< block by block
    std::vector<int> matrix;         ///< table by table, row by row: a matrix input, or beyond those a dedicated input
    std::vector<int> block_bases;    ///< the first fuse of each block
    std::vector<int> block_extras;   ///< 1 for the second of two blocks that share their base
    std::vector<int> cell_offsets;   ///< from there to the first macrocell's fuses; the 510 has an address per block
    std::vector<int> column_offsets; ///< from a matrix row's first fuse to each of its fuses
    std::vector<int> routing;        ///< choice by choice, for each I/O cell of a block: the macrocell of that block
    std::vector<int> gnd_pins;
    std::vector<int> vcc_pins;
    std::vector<int> test_pins;
    std::vector<int> dedicated_inputs;
    std::vector<int> clock_pins;
};

std::string model_file_name(const architecture& arch);

/// Whether every table has the size that the architecture asks for, and names only pins and cells that exist.
bool tables_fit(const architecture& arch, const model_tables& tables);

/// Nothing when the text ends early, holds something other than numbers, or gives tables that do not fit.
std::optional<model_tables> parse_model_file(const architecture& arch, std::string_view text);

/// The text of the file for tables that fit. The fields that no program reads are 0.
std::string model_file_text(const architecture& arch, const model_tables& tables);

} // namespace zolt::device
