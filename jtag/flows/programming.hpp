// The scans that erase, program and read a chip. Its array is reached through two registers: a single 1 that walks
// along the row register picks the row, and the column register holds that row's cells.
#pragma once

#include "jtag/flows/part_job.hpp"

namespace zolt::jtag {

/// Presets the pins, erases the part and programs every row. False when interrupted.
bool program_part(part_job& job, const row_map& rows);

void program_security_fuses(part_job& job);

/// What an SVF player should find when it reads a part.
struct expected_contents {
    row_map rows;
    std::optional<expected_bits> usercode;
};

struct device_contents {
    row_map rows;
    bits usercode;
};

/// Nothing when interrupted.
std::optional<device_contents> read_part(part_job& job, const std::optional<expected_contents>& expected);

bits read_idcode(part_job& job);
bits read_usercode(part_job& job, const std::optional<expected_bits>& expected);

} // namespace zolt::jtag
