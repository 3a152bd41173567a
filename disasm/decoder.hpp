// From fuses to the design, block by block: the cells, the clusters of terms steered to them, and the pins.
#pragma once

#include "disasm/design.hpp"
#include "disasm/job.hpp"
#include "lib/jedec/fuse_image.hpp"

namespace zolt::disasm {

/// The signals that product terms read are marked as used. No signal has a name yet.
decoded_design decode_fuses(const jedec::fuse_image& fuses, const job& run);

} // namespace zolt::disasm
