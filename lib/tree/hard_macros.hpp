// Which names are hard macros only the device table knows, and a signal may have the name of one: PIN ? GRAYCTR_8 and
// GRAYCTR_8.SETUP = 5 compile. So the reader takes .SETUP over any name without an index, and a program that has the
// table holds those names to it once the tree is read, as the compiler does: Q.CLKF changed into Q.SETUP would set up
// a macro that no device has.
#pragma once

#include "lib/support/device_table.hpp"
#include "lib/tree/design.hpp"

namespace zolt::tree {

/// Throws `read_error` (`result::unusable`) where an equation of any block gives a .SETUP to a name that is none of
/// the table's hard macros.
void check_hard_macros(const design& whole, const support::device_table& devices);

} // namespace zolt::tree
