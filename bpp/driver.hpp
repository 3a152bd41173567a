// The post-processor: turns structured statements into flat equations on single signals, pairs pins with nodes, and
// spells out the operands of simulation statements.
#pragma once

#include "lib/support/program.hpp"

namespace zolt::bpp {

int run(const support::arguments& words, std::ostream& console);

} // namespace zolt::bpp
