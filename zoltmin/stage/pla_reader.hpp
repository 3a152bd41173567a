// The plain PLA format, which the engine writes and -verify reads: keyword lines that begin with '.', comment lines
// that begin with '#', and cubes. An annotated file is such a file too, its annotations being comments.
#pragma once

#include "lib/support/reporter.hpp"
#include "zoltmin/stage/pla_table.hpp"

namespace zolt::minimiser {

/// For each cube of the on-set and of the off-set, the line that gave it, as it stands in the file.
struct cube_sources {
    std::vector<std::string> on;
    std::vector<std::string> off;
};

struct plain_pla {
    std::optional<pla_table> table; ///< nothing when no sizes were declared
    cube_sources sources;
    bool has_cubes = false;
    std::vector<std::string> labels; ///< one for each part; empty where it has no name
    engine::input_pairing pairing;
    std::vector<engine::symbolic_list> symbolic_inputs;
    std::vector<engine::symbolic_list> symbolic_outputs;
};

/// Without a .type line the file gives the on-set and the don't-cares. The on-set and the off-set of an output whose
/// phase is 0 are exchanged.
///
/// A file that is to be compared with an `earlier` one takes the sizes from that, and may only repeat them in its .i
/// and .o lines. Throws `engine::engine_failure` for a keyword line that makes no sense.
plain_pla read_plain_pla(std::string_view text, const plain_pla& earlier, support::reporter& log);

} // namespace zolt::minimiser
