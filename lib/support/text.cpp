/*
 * Folds case, compares, trims, splits and formats text. Trimming and word taking only move the
 * ends of a view, so their results point into the caller's characters and last no longer than
 * those do; case folding and format return strings of their own.
 */
#include "lib/support/text.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace zolt::support {

std::string to_upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = to_upper(c);
    return result;
}

std::string to_lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = to_lower(c);
    return result;
}

bool equal_nocase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return to_upper(x) == to_upper(y); });
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix is unequal by its
    // length alone.
    return equal_nocase(text.substr(0, prefix.size()), prefix);
}

std::string_view trim_left(std::string_view text) {
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view trim_right(std::string_view text) {
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trim(std::string_view text) {
    return trim_right(trim_left(text));
}

std::string_view take_word(std::string_view& text) {
    text = trim_left(text);
    return take_while(text, [](char c) { return !is_space(c); });
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    // take_word drops leading white space first, so an empty word means that the text is used up,
    // and trailing blanks add no empty entry.
    for (auto word = take_word(text); !word.empty(); word = take_word(text))
        words.push_back(word);
    return words;
}

std::string format(const char* pattern, ...) {
    char line[256];
    va_list arguments;
    va_start(arguments, pattern);
    // A failed conversion gives a negative count, which becomes 0 and so an empty string.
    const auto length = static_cast<std::size_t>(std::max(0, std::vsnprintf(line, sizeof line, pattern, arguments)));
    va_end(arguments);
    if (length < sizeof line)
        return {line, length};

    std::string result(length, '\0');
    // The first call used up the argument list, so it must be started again. A text of 255
    // characters still fits the buffer with its terminator; one of 256 comes here.
    va_start(arguments, pattern);
    std::vsnprintf(result.data(), length + 1, pattern, arguments);
    va_end(arguments);
    return result;
}

} // namespace zolt::support
