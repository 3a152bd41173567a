#pragma once

#include "disasm/fuse_map.hpp"
#include "disasm/job.hpp"

namespace zolt::disasm {

/// The design source of a fuse map. It is not to be trusted when an error was counted on the way.
std::string disassemble(const fuse_map& map, std::string_view placement_text, const job& run);

} // namespace zolt::disasm
