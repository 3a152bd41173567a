// The two 16-bit sums of a JEDEC file: one over the fuses (the C field), one over the characters (after ETX).
#pragma once

#include "lib/jedec/fuse_image.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace zolt::jedec {

constexpr std::size_t checksum_digits = 4;

/// The sum of the image's bytes.
std::uint16_t fuse_checksum(const fuse_image& fuses);

/// The sum of the characters from STX to ETX. A line end counts as CR LF however it is stored, so the sum survives a
/// copy that converted the line ends.
std::uint16_t transmission_checksum(std::string_view body);

/// Four upper-case hexadecimal digits.
std::string checksum_text(std::uint16_t sum);

/// `text` with CR LF for every line end, as a JEDEC file is written.
std::string with_crlf(std::string_view text);

/// The finished file for a text that holds STX and ends with ETX: CR LF line ends, and the transmission checksum
/// added. No line end follows the checksum.
std::string sealed(std::string_view text);

} // namespace zolt::jedec
