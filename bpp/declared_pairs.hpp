// Holds the design's own pairs against the device before any equation is read: drops a pair that the device cannot
// make, and puts a floating partner where the device leaves it one place.
#pragma once

#include "bpp/pair_context.hpp"

namespace zolt::bpp {

void check_declared_pairs(const pairing_context& context);

} // namespace zolt::bpp
