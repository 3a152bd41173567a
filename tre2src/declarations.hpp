// All that stands before a block's sections.
#pragma once

#include "lib/support/device_table.hpp"
#include "lib/tree/design.hpp"
#include "tre2src/layout.hpp"

namespace zolt::tre2src {

void write_header(page& sheet, const tree::design_header& header);

/// The CHIP or MACRO statement, the pins and nodes, and the GROUP, MACREF, SIGNATURE and COLLECTOR statements.
/// Throws `unprintable` when the block's device is not among `devices`.
void write_declarations(page& sheet, const tree::block& block, const support::device_table& devices);

} // namespace zolt::tre2src
