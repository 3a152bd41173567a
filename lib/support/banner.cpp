/*
 * Builds the heading and the date as strings and leaves the printing to the caller.
 */
#include "lib/support/banner.hpp"

#include <ctime>

namespace zolt::support {

std::string banner_text(std::string_view program, banner_form form) {
    std::string text = "VORTEN 2.1 R9 ";
    text += program;
    text += form == banner_form::minimiser ? "   - " : " ";
    return text + "(1-24-95)\nZOLT programmable logic tool chain\n";
}

std::string date_text() {
    const auto now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The string takes its length from strftime, which gives 0 when nothing fits.
    return {text, std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local)};
}

} // namespace zolt::support
