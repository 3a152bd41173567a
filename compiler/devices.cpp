/*
 * Looks a name up in one section of the device table, MACROS or HARD, and passes on what
 * `find_in_section` gives.
 */
#include "compiler/devices.hpp"

namespace zolt::compiler {

const support::device_record* find_macro_type(const support::device_table& devices, std::string_view name) {
    return devices.find_in_section("MACROS", name);
}

const support::device_record* find_hard_macro(const support::device_table& devices, std::string_view name) {
    return devices.find_in_section("HARD", name);
}

} // namespace zolt::compiler
