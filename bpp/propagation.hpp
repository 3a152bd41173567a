// Gives both partners of a pair the clock, set and reset that the design gives one of them.
#pragma once

#include "bpp/pair_context.hpp"

namespace zolt::bpp {

void propagate_functions(const equation_context& context);

} // namespace zolt::bpp
