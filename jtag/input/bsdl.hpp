// The little that the programmer needs of a BSDL file: the instruction length, the boundary register and the ID code.
#pragma once

#include "jtag/input/part_type.hpp"

#include <string_view>

namespace zolt::jtag {

/// Completes a type that `read_part_data` began. Fatal when the two files disagree.
void read_bsdl(const std::string& file_name, std::string_view text, part_type& type);

} // namespace zolt::jtag
