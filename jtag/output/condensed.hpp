// The programming array as text, row by row: the condensed map (.cjf, .ini) and the GenRad data file (.grd). A row is
// written in the order in which a chip reads it out, last column first.
#pragma once

#include "jtag/input/chain.hpp"

namespace zolt::jtag {

std::string condensed_text(const row_map& rows, console& out);

std::string genrad_text(const jtag_part& part, const row_map& rows, radix digits, console& out);

row_map read_condensed(const std::string& file_name, std::string_view text, const array_geometry& geometry,
                       console& out);

} // namespace zolt::jtag
