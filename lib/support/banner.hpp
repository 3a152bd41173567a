#pragma once

#include <string>
#include <string_view>

namespace zolt::support {

enum class banner_form { standard, minimiser };

/// The two lines that name a program and its version, each with its line end. At the top of a log an empty line
/// follows them.
std::string banner_text(std::string_view program, banner_form form = banner_form::standard);

} // namespace zolt::support
