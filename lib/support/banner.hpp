// What stands at the top of a log or a report: who wrote it, and when.
#pragma once

#include <string>
#include <string_view>

namespace zolt::support {

enum class banner_form { standard, minimiser };

/// The two lines that name a program and its version, each with its line end. At the top of a log an empty line
/// follows them.
std::string banner_text(std::string_view program, banner_form form = banner_form::standard);

/// The local time now, as "Sat Jan  4 09:30:00 2025".
std::string date_text();

} // namespace zolt::support
