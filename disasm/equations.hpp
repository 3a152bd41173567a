// The EQUATIONS section: the output pins, each with the node behind it, then the buried macrocells, then the input
// cells.
#pragma once

#include "disasm/design.hpp"
#include "disasm/fuse_map.hpp"
#include "disasm/job.hpp"

namespace zolt::disasm {

std::string equations_text(const decoded_design& design, const fuse_map& map, const job& run);

} // namespace zolt::disasm
