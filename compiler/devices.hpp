// What the compiler asks of the device table, and the few devices that it treats apart.
#pragma once

#include "lib/support/device_table.hpp"
#include "lib/tree/token.hpp"

#include <string_view>

namespace zolt::compiler {

namespace device_code {
constexpr int with_caution = 163;       ///< a design with equations for it gets a closing warning
constexpr int with_free_start_up = 205; ///< its START_UP need not begin with POWER_UP
constexpr int with_open_pin_list = support::unplaced_device_code; ///< a short pin list is nothing to warn of
constexpr int logic = static_cast<int>(tree::token::logic);       ///< a MACRO that is bound to no device
} // namespace device_code

// Each gives null when the table has no such entry. A CHIP statement's device is `device_table::find_chip`.
const support::device_record* find_macro_type(const support::device_table& devices, std::string_view name);
const support::device_record* find_hard_macro(const support::device_table& devices, std::string_view name);

} // namespace zolt::compiler
