/*
 * Turns a message file into texts by number and fills the placeholders of such texts. Parsing
 * resolves the escapes once, so filling looks for '%' alone. Filling and listing the kinds share
 * one scanner, replace_placeholders, and so agree on what counts as a placeholder.
 */
#include "lib/support/catalogue.hpp"

#include "lib/files/input.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::support {
namespace {

char unescape(char c) {
    switch (c) {
    case 'b': return '\b';
    case 'n': return '\n';
    case 't': return '\t';
    default: return c;
    }
}

// Text from a byte 0xff onwards is dropped. Leading spaces go from a message's first line, where
// they part number and text; later lines keep theirs as indentation.
void append_line(std::string& message, std::string_view line) {
    constexpr char seven_bits = 0x7f;
    line = line.substr(0, line.find('\xff'));
    if (message.empty())
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    // The inner step takes the escaped character along with its backslash, so "\\n" is one line
    // feed and a backslash at the very end adds nothing.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\')
            message += static_cast<char>(line[i] & seven_bits);
        else if (++i < line.size())
            message += static_cast<char>(unescape(line[i]) & seven_bits);
    }
    message += '\n';
}

/// `text_for` is given the letter and the width of each placeholder in turn.
template <typename Fill>
std::string replace_placeholders(std::string_view pattern, Fill text_for) {
    std::string text;
    for (auto percent = pattern.find('%'); percent != std::string_view::npos; percent = pattern.find('%')) {
        text += pattern.substr(0, percent);
        pattern.remove_prefix(percent + 1);
        const auto width = parse_number<unsigned char>(take_while(pattern, is_digit)).value_or(0);
        // Dropping the 'l' lets "%ld" go on as "%d"; an 'l' before anything else is copied as
        // text.
        if (pattern.starts_with("ld"))
            pattern.remove_prefix(1);
        // A '%' that ends the pattern, with or without a width, leaves nothing behind.
        if (pattern.empty())
            break;
        if (pattern.front() == 'd' || pattern.front() == 's')
            text += text_for(pattern.front(), width);
        else
            text += pattern.front();
        pattern.remove_prefix(1);
    }
    return text += pattern;
}

} // namespace

std::string message_argument::to_text(std::size_t width) const {
    if (const auto* text = std::get_if<std::string_view>(&value_))
        return std::string(*text);
    auto digits = std::to_string(std::get<long long>(value_));
    return digits.size() >= width ? digits : digits.insert(0, width - digits.size(), ' ');
}

std::string fill_placeholders(std::string_view pattern, std::span<const message_argument> values) {
    std::size_t next = 0;
    return replace_placeholders(pattern, [&](char, std::size_t width) {
        // Placeholders beyond the last value become empty, and surplus values are ignored.
        return next < values.size() ? values[next++].to_text(width) : std::string();
    });
}

std::string placeholder_kinds(std::string_view pattern) {
    std::string kinds;
    replace_placeholders(pattern, [&](char kind, std::size_t) { return kinds += kind; });
    return kinds;
}

catalogue parse_catalogue(std::string_view file_text) {
    catalogue messages;
    // Text ahead of the first number is filed under 0.
    int number = 0;
    for (auto line : files::split_lines(file_text)) {
        line = trim_left(line);
        if (line.empty())
            continue;
        // A line without a number goes on with the last.
        number = parse_number(take_while(line, is_digit)).value_or(number);
        append_line(messages[number], line);
    }
    return messages;
}

} // namespace zolt::support
