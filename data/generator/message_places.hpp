// The places that the texts of a message file have for values, read by the reader that the programs use themselves.
// The build compiles each call of a message against them (lib/support/message_check.hpp).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zolt::generator {

enum class message_form {
    catalogue, ///< a numbered text message file
    lines,     ///< the compiler's texts, where message n is line n, before the device table of parse.msg
    binary,    ///< ZOLTFITR.MSG
};

/// A letter for each place in order: 'd' a number, 's' a text, '?' either.
using place_table = std::map<int, std::string>;

place_table read_places(message_form form, std::string_view file);

/// The table as a header of constants named `name`.
std::string place_header(std::string_view source, std::string_view name, const place_table& places);

} // namespace zolt::generator
