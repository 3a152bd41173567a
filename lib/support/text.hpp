// Small operations on ASCII text. None of them depends on the locale.
#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::support {

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
/// A letter, a digit or '_'.
constexpr bool is_name_character(char c) {
    return is_letter(c) || is_digit(c) || c == '_';
}
/// A blank or a tab.
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
/// A blank, a tab or any line or page separator.
constexpr bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool is_one_of(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}
constexpr char to_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char to_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

constexpr bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool equal_nocase(std::string_view a, std::string_view b);
bool starts_with_nocase(std::string_view text, std::string_view prefix);

/// `text` without white space at the start, at the end, at both.
std::string_view trim_left(std::string_view text);
std::string_view trim_right(std::string_view text);
std::string_view trim(std::string_view text);

/// How many characters at the start of `text` pass a test.
template <typename Test>
constexpr std::size_t run_length(std::string_view text, Test belongs) {
    return static_cast<std::size_t>(std::ranges::find_if_not(text, belongs) - text.begin());
}

/// Takes those characters off the front of `text`.
template <typename Test>
constexpr std::string_view take_while(std::string_view& text, Test belongs) {
    const auto taken = text.substr(0, run_length(text, belongs));
    text.remove_prefix(taken.size());
    return taken;
}

/// Takes the next word, up to white space, off the front of `text`. Empty when none is left.
std::string_view take_word(std::string_view& text);

std::vector<std::string_view> split_words(std::string_view text);

/// The value of a text that is a number and nothing else; nothing when it is not, or does not fit.
template <std::integral Number = int>
std::optional<Number> parse_number(std::string_view text, int base = 10) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// `sprintf` into a string of whatever length it takes.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

} // namespace zolt::support
