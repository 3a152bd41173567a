// Text message files. Each line is a message number and a line of its text; a longer message repeats its number.
#pragma once

#include <concepts>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zolt::support {

/// What fills one placeholder of a message: a number for %d and %ld, a text for %s.
class message_argument {
public:
    template <std::integral Number>
    message_argument(Number number) : value_(static_cast<long long>(number)) {}
    message_argument(char) = delete; // would print as its code
    message_argument(std::string_view text) : value_(text) {}
    message_argument(const std::string& text) : value_(std::string_view(text)) {}
    message_argument(const char* text) : value_(std::string_view(text)) {}

    /// A number stands right-aligned in `width` places, and a field that is too narrow widens, so that a number is
    /// never shown cut to its last digits. A text takes no notice of the width.
    std::string to_text(std::size_t width) const;
    /// The letter of the placeholder that suits it.
    char kind() const { return std::holds_alternative<long long>(value_) ? 'd' : 's'; }

private:
    std::variant<long long, std::string_view> value_;
};

/// `pattern` with its placeholders filled in order. A '%' before any other character is dropped, so "%%" gives '%'.
std::string fill_placeholders(std::string_view pattern, std::span<const message_argument> values);

/// A 'd' or an 's' for each placeholder.
std::string placeholder_kinds(std::string_view pattern);

/// The texts of a message file by number. Each ends with a line feed, and its escapes are resolved.
using catalogue = std::map<int, std::string>;

catalogue parse_catalogue(std::string_view file_text);

} // namespace zolt::support
