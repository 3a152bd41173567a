// What the description of a ZOLT device need not say, because it follows from the architecture and the pinout.
#pragma once

#include "data/generator/description.hpp"

namespace zolt::generator {

/// Fills in the counts, the registers, the pin map and the model tables.
void apply_family_rules(description& device);

} // namespace zolt::generator
