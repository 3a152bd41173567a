// The part data file (.jdf): a fixed sequence of numbers and a few names. docs/zoltpro.md lists them.
#pragma once

#include "jtag/input/part_type.hpp"

#include <string_view>

namespace zolt::jtag {

/// Whatever would lead outside a table later, with a chip half programmed, is fatal here.
part_type read_part_data(const std::string& file_name, std::string_view text);

} // namespace zolt::jtag
