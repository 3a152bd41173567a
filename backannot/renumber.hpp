// The modes that need no placement: they set numbers free for the fitter, or carry them over to a sister device.
#pragma once

#include "backannot/declaration.hpp"

namespace zolt::backannot {

// Each gives `source`, of which `outline` was read, with its declarations rewritten.

std::string float_pins_and_nodes(std::string_view source, const source_outline& outline);
std::string float_nodes(std::string_view source, const source_outline& outline);

/// Fatal for any pair of devices but ZOLT510 and ZOLT511.
void check_translation(const chip_head& chip, const std::string& target, support::reporter& log);

/// Also rewrites the head of every CHIP statement, after `check_translation`.
std::string translate_nodes(std::string_view source, const source_outline& outline, const std::string& target,
                            support::reporter& log);

} // namespace zolt::backannot
