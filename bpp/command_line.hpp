#pragma once

#include "bpp/options.hpp"
#include "lib/support/program.hpp"
#include "lib/support/reporter.hpp"

#include <optional>

namespace zolt::bpp {

/// The options, with the input resolved and the log clear of both trees. Nothing when the usage text was shown.
std::optional<options> parse_command_line(const support::arguments& words, support::reporter& log);

} // namespace zolt::bpp
