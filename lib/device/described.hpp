// What the descriptions in data/devices/ say of a ZOLT device, for a program that reads no model file. The build
// writes the table from the descriptions into the library zolt_device_described, so they stay its one source.
#pragma once

#include "lib/device/family.hpp"

#include <span>

namespace zolt::device {

/// The dedicated clock pins, the default first; none for a device without a description.
std::span<const int> described_clock_pins(part id);

} // namespace zolt::device
