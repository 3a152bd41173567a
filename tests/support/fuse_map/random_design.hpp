// Seeded designs that use whatever a device offers, and always fit it.
#pragma once

#include "tests/support/fuse_map/placed_design.hpp"

namespace zolt::test {

struct design_style {
    int percent_used = 70; ///< of the macrocells
    /// Only registers on the clock pins and combinatorial cells, with no reset, preset or enable that depends on a
    /// register. Such a design has no race, so that every model of it must agree clock for clock.
    bool synchronous = false;
};

/// It has no combinatorial loop, and gives no names.
placed_design random_design(device::part id, unsigned seed, design_style style = {});

} // namespace zolt::test
