// A strict player of SVF files, which honours the programmer's marker comments for the enable line.
#pragma once

#include "tests/support/simulated_chain.hpp"

#include <string_view>

namespace zolt::test {

struct svf_result {
    int comparisons = 0; ///< scans with a TDO
    int mismatches = 0;
};

/// Throws on a statement that it does not know, that does not start a line, whose data does not fit its length, or
/// whose TDO has no MASK.
svf_result play_svf(std::string_view text, simulated_chain& chain);

} // namespace zolt::test
