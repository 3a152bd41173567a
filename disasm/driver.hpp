// zoltjed: turns the JEDEC fuse map of a ZOLT device back into design source, or mends its checksums.
#pragma once

#include "lib/support/program.hpp"

namespace zolt::disasm {

/// The whole program. The status is 1 after an error, a fatal message or the help text, and else 0.
int run(const support::arguments& words, std::ostream& console);

} // namespace zolt::disasm
