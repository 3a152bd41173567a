// The few devices that the compiler treats apart.
#pragma once

#include "lib/support/device_table.hpp"
#include "lib/tree/token.hpp"

namespace zolt::compiler {

namespace device_code {
constexpr int with_caution = 163;       ///< a design with equations for it gets a closing warning
constexpr int with_free_start_up = 205; ///< its START_UP need not begin with POWER_UP
constexpr int with_open_pin_list = support::unplaced_device_code; ///< a short pin list is nothing to warn of
constexpr int logic = static_cast<int>(tree::token::logic);       ///< a MACRO that is bound to no device
} // namespace device_code

} // namespace zolt::compiler
