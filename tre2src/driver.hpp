// zolttpl2, the converter: writes a design tree of any stage back as design source.
#pragma once

#include "lib/support/program.hpp"

namespace zolt::tre2src {

int run(const support::arguments& words, std::ostream& console);

} // namespace zolt::tre2src
