// zoltexp: reads a design tree, turns its state machines into equations, and writes it again.
#pragma once

#include "lib/support/program.hpp"

namespace zolt::expander {

int run(const support::arguments& words, std::ostream& console);

} // namespace zolt::expander
