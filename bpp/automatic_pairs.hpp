// Finds the pairs that the equations suggest and the design does not declare.
#pragma once

#include "bpp/options.hpp"
#include "bpp/pair_context.hpp"

namespace zolt::bpp {

void auto_pair(const equation_context& context, const options& chosen);

} // namespace zolt::bpp
