// Copies of the device table that a program must refuse as it refuses a missing one. A table cut short may lack the
// very device or supply pin that a run turns on, and so may one whose record of a device has lost its last fields;
// neither may be taken for a table that merely lacks that device.
#pragma once

#include <string>
#include <vector>

namespace zolt::test {

/// From the whole of parse.msg: its first 300 lines, its first 95 bytes in a hundred, and the whole with the record of
/// the ZOLT845 robbed of its supply pins, its list switch and its counts.
std::vector<std::string> device_tables_cut_or_damaged(const std::string& whole);

} // namespace zolt::test
