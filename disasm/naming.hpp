// Names for the pins and nodes: first from the notes of the fuse map, then from the placement file, else made up.
#pragma once

#include "disasm/design.hpp"
#include "disasm/fuse_map.hpp"
#include "disasm/job.hpp"

namespace zolt::disasm {

/// No two signals get the same name, whatever the letter case and the polarity.
void name_signals(decoded_design& design, const std::vector<name_note>& notes, std::string_view placement_text,
                  const job& run);

} // namespace zolt::disasm
