// The function test: the JEDEC file's test vectors, applied to the chip's logic through its boundary register.
//
// Under INTEST the logic sees the input cells in place of the pins. An output that feeds back through its pin therefore
// does so only when the programmer shifts the captured level in again, and each vector is applied over and over until
// two captures agree.
#pragma once

#include "jtag/flows/part_job.hpp"

namespace zolt::jtag {

/// Adds its whole report to the results file at its end. `fuses` is the part's JEDEC map if that has been read already.
bool function_test(part_job& job, std::optional<jedec::fuse_image> fuses);

} // namespace zolt::jtag
