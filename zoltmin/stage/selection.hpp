// Choosing among the rival forms of a cell: roughly before they are minimised, to save the work, and finally after.
// Neither step ever drops the last form.
#pragma once

#include "zoltmin/stage/context.hpp"
#include "zoltmin/stage/equation.hpp"

namespace zolt::minimiser {

/// Drops what the device cannot build, what the register option excludes, and what is far larger than another form.
void drop_unsupported_forms(cell& target, const stage_context& context);

/// Keeps one form: by the polarity option, then by cost, then D before T and a plain sum before an exclusive-or.
void select_register_form(cell& target, const stage_context& context);

} // namespace zolt::minimiser
