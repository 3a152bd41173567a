// The logic simulator zoltsimu.
#pragma once

#include "lib/support/program.hpp"

namespace zolt::simulator {

int run(const support::arguments& words, std::ostream& console);

} // namespace zolt::simulator
