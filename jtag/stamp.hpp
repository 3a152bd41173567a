// Who wrote a file, and when.
#pragma once

#include <string>

namespace zolt::jtag {

constexpr const char* banner = "ZOLTPRO(tm)  JTAG in-system programmer, version 2.1";

/// The time now, in 24 characters.
std::string date_text();

} // namespace zolt::jtag
