// The SIMULATION section, which replays the test vectors of the fuse map. Each vector is shown as a comment first.
#pragma once

#include "disasm/design.hpp"
#include "disasm/fuse_map.hpp"
#include "disasm/job.hpp"

namespace zolt::disasm {

/// Empty when the map has no vectors. Marks the signals that it names as used, so it comes before the declarations.
std::string simulation_text(decoded_design& design, const fuse_map& map, const job& run);

} // namespace zolt::disasm
