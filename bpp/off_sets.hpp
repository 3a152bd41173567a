#pragma once

#include "bpp/equation_set.hpp"
#include "bpp/pin_table.hpp"

namespace zolt::bpp {

/// Of X and /X keeps one, so that X has a fixed level where no branch assigns it: 0 when X is kept, 1 when /X is.
/// That is the one stored first, or with `prefer_true` always X.
equation_set without_off_sets(std::vector<equation> equations, bool prefer_true, const pin_table& pins,
                              support::reporter& log);

} // namespace zolt::bpp
