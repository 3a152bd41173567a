// The actions of the chain file, and the loop that performs one on each part.
#pragma once

#include "jtag/flows/part_job.hpp"

#include <span>

namespace zolt::jtag {

/// Whether every part succeeded. The first failure ends the loop, unless -z 8 is given.
bool process_chain(const run_context& run, const jtag_chain& chain);

/// Whether the run is pointless without chips on the cable.
bool needs_device(const options& asked, const jtag_chain& chain);

/// Every action that the chain file may name, one row each.
std::span<const action_row> chain_actions();

/// The file that -c or -g writes for a part, or that -u reads.
std::string condensed_file(const options& asked, const jtag_part& part);

} // namespace zolt::jtag
