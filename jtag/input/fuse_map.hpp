// The fuses of a JEDEC file: its F and L fields, and the E and U fields that the part data places behind them.
#pragma once

#include "jtag/input/jedec_file.hpp"

namespace zolt::jtag {

/// A wrong device name or count only warns, and so does a missing checksum; a checksum that disowns the fuses, a
/// second C field or one that is not four hexadecimal digits, an L field beyond the fuses that QF counts, or a map
/// without any L field, is fatal.
jedec::fuse_image read_fuse_map(const jedec_file& file, debug_bits debug);

/// The text of the C field: the sum over the JEDEC fuses and then the fields that count towards it.
std::string fuse_checksum(const part_type& type, const jedec::fuse_image& fuses);

} // namespace zolt::jtag
