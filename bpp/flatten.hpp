#pragma once

#include "bpp/equation_set.hpp"
#include "bpp/pin_table.hpp"
#include "bpp/progress.hpp"
#include "bpp/vectors.hpp"

namespace zolt::bpp {

/// The statements of one EQUATIONS section as flat equations on single signals. A statement with an error is
/// reported and left out.
equation_set flatten_equations(const std::vector<tree::equation_item>& statements, const group_table& groups,
                               const pin_table& pins, progress& shown, support::reporter& log);

} // namespace zolt::bpp
