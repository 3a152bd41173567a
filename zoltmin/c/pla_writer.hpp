// A problem as text: the PLA format that the minimiser also reads, and a few other views of its on-set.
#pragma once

#include "zoltmin/c/pla_record.hpp"

#include <ostream>

namespace zolt::engine {

/// `type` is a combination of the three covers for the PLA format, or one of the other formats. The constraint dumps
/// can be added to either and come first. Throws `engine_failure` when the format cannot express the problem.
void pla_write(std::ostream& out, const pla_record& pla, pla_type type);

/// The lines of the PLA format before ".p".
void pla_write_header(std::ostream& out, const pla_record& pla, pla_type type);

} // namespace zolt::engine
