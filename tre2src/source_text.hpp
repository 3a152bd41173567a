#pragma once

#include "lib/support/device_table.hpp"
#include "lib/tree/design.hpp"

#include <string>

namespace zolt::tre2src {

/// A design source that compiles to `whole` again, at whatever stage that is. Throws `unprintable`.
std::string source_text(tree::design whole, const support::device_table& devices);

} // namespace zolt::tre2src
