// How the programmer signs its logs and the files that it writes.
#pragma once

namespace zolt::jtag {

constexpr const char* banner = "ZOLTPRO(tm)  JTAG in-system programmer, version 2.1";

} // namespace zolt::jtag
