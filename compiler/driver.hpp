#pragma once

#include "lib/support/program.hpp"

namespace zolt::compiler {

/// The whole of zoltpar. Gives the exit status.
int run(const support::arguments& words, std::ostream& console);

} // namespace zolt::compiler
