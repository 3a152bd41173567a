/*
 * Gives the current local time as text, without ctime's closing newline.
 */
#include "jtag/stamp.hpp"

#include "lib/support/text.hpp"

#include <ctime>

namespace zolt::jtag {

std::string date_text() {
    const std::time_t now = std::time(nullptr);
    return std::string(support::trim_right(std::ctime(&now)));
}

} // namespace zolt::jtag
