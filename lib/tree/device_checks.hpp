// What only the device table can tell of a tree, which the reader reads without it: how many places the chip's device
// has and which of them are VCC and GND, and which names are hard macros. So a program that has the table holds the
// tree to it once the tree is read. A deleted or duplicated line of the chip's first list moves every pin after it by
// one, and a suffix changed into .SETUP sets up a macro that no device has; the compiler would have let neither stand.
#pragma once

#include "lib/support/device_table.hpp"
#include "lib/tree/design.hpp"

namespace zolt::tree {

/// Throws `read_error` (`result::unusable`) where the design's chip is not laid out as the compiler lays out its
/// device: it names no device, or its pin count or its number of places is not its device's, or it puts VCC or GND on a
/// place that is no such pin of the device, on a node or among the places that the fitter chooses, or a signal on one
/// of the device's supply pins. A supply that the device has no fixed pins for may stand on any pin, as the compiler
/// lets it, and a device that the table does not know is left to the program. Likewise where an equation of any block
/// gives a .SETUP to a name that is none of the table's hard macros.
void check_against_device_table(const design& whole, const support::device_table& devices);

} // namespace zolt::tree
