// Which places of a device are VCC and GND only the device table knows, and the tree reader reads no device data.
// So a program that has the table holds the chip's first list to it once the tree is read: a deleted or duplicated
// line of the list moves every pin after it by one, and puts VCC or GND where the compiler would never have let it
// stand.
#pragma once

#include "lib/support/device_table.hpp"
#include "lib/tree/design.hpp"

namespace zolt::tree {

/// Throws `read_error` (`result::unusable`), naming the pin, where the design's chip puts VCC or GND on a place that
/// is no such pin of its device, among the pins or nodes that the fitter places, or on a node, or puts a signal on one
/// of the device's supply pins. A supply that the device has no fixed pins for may stand on any pin, as the compiler
/// lets it. A device that the table does not know is left to the program, as is a chip whose pin count is not its
/// device's, since its places are then no pins of the device.
void check_supply_pins(const design& whole, const support::device_table& devices);

} // namespace zolt::tree
