// zoltbak, the back-annotator: rewrites the PIN and NODE declarations of a design source.
//
// The source is the one file that a designer cannot make again. So the whole result is made in memory first, and the
// source is only ever replaced by a rename, after its backup is on the disk.
#pragma once

#include "lib/support/program.hpp"

namespace zolt::backannot {

/// Gives status 1 after an error, and 0 otherwise, also after warnings.
int run(const support::arguments& words, std::ostream& console);

} // namespace zolt::backannot
