// The SIMULATION section is no business of the minimiser's. It goes into the new tree as the old tree has it, so that
// whatever an outside program reads from its lines, the spacing of their texts too, stays as the earlier stage wrote
// it.
#pragma once

#include <string>
#include <string_view>

namespace zolt::minimiser {

/// `written` with each of its SIMULATION sections replaced by the one at the same place in `source`: each line as its
/// level, one blank, its token, and then the rest of the line as it stands. Blank lines are left out, and a text is cut
/// at the format's length.
std::string with_simulation_as_read(std::string_view written, std::string_view source);

} // namespace zolt::minimiser
