// Holds the design's own pairs against its equations, and gives the node of an input pair the equation that copies
// its pin.
#pragma once

#include "bpp/pair_context.hpp"

namespace zolt::bpp {

void check_pair_equations(const equation_context& context);

} // namespace zolt::bpp
