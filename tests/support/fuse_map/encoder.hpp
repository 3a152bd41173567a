// The last step of a fitter: from a placed design to its fuse map and placement file. A design that the device cannot
// hold throws `std::invalid_argument`.
#pragma once

#include "lib/jedec/fuse_image.hpp"
#include "tests/support/fuse_map/chip_layout.hpp"

namespace zolt::test {

/// The array and the extra fuses. Throws `std::logic_error` unless the fields tile the array exactly once.
jedec::fuse_image encode(const placed_design& design);

/// The JEDEC file, with CR LF line ends. `more_fields` stands before the C field; each must end with "*\n".
std::string jedec_text(const placed_design& design, const std::string& more_fields = {});
/// The same around any fuses; the design gives only the device, the names and the user code.
std::string jedec_text(const placed_design& design, const jedec::fuse_image& fuses,
                       const std::string& more_fields = {});

/// The .plc file, with a line for each named pin and node.
std::string placement_text(const placed_design& design);

/// For each cluster of a block, the cell that it serves, or a negative number. Nothing when the sums do not fit.
std::optional<std::vector<int>> share_out_clusters(const placed_design& design, const chip_layout& chip, int block);

} // namespace zolt::test
