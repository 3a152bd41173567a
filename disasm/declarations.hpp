// The part of the source before its equations: header, pins and nodes, groups and signature.
#pragma once

#include "disasm/design.hpp"
#include "disasm/fuse_map.hpp"
#include "disasm/job.hpp"

namespace zolt::disasm {

std::string declarations_text(const decoded_design& design, const fuse_map& map, const job& run);

/// Whether a cell gets a NODE line and equations of its own. A macrocell that only drives its pin needs none, unless
/// the output is routed, when the node number is part of the placement.
inline bool is_declared(const cell& each, const device::architecture& arch) {
    return each.used || (!each.is_input_cell && each.pin != 0 && !arch.interleaved());
}

} // namespace zolt::disasm
