// Which places of a device are VCC and GND, and how many it has, only the device table knows, and the tree reader reads
// no device data. So a program that has the table holds the chip's first list to it once the tree is read: a deleted
// or duplicated line of the list moves every pin after it by one, and puts VCC or GND where the compiler would never
// have let it stand.
#pragma once

#include "lib/support/device_table.hpp"
#include "lib/tree/design.hpp"

namespace zolt::tree {

/// Throws `read_error` (`result::unusable`) where the design's chip is not laid out as the compiler lays out its
/// device: it names no device, or its pin count or its number of places is not its device's, or it puts VCC or GND on a
/// place that is no such pin of the device, on a node or among the places that the fitter chooses, or a signal on one
/// of the device's supply pins. A supply that the device has no fixed pins for may stand on any pin, as the compiler
/// lets it. A device that the table does not know is left to the program.
void check_supply_pins(const design& whole, const support::device_table& devices);

} // namespace zolt::tree
