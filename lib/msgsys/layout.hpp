// How a message is set: its values put in, and its words wrapped in a column to the right of the header.
#pragma once

#include "lib/support/catalogue.hpp"

namespace zolt::msgsys {

/// The finished lines. Values beyond the text's insertion points are ignored, and the text ends at the first point
/// for which there is no value.
std::string lay_out(std::string_view header, std::string_view text, std::span<const support::message_argument> values);

} // namespace zolt::msgsys
