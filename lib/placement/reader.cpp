#include "lib/placement/reader.hpp"

#include "lib/files/input.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

namespace zolt::placement {
namespace {

using support::take_word;

/// Takes the rest of the current line off `text`, its line end included.
std::string_view take_line(std::string_view& text) {
    const auto line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return line;
}

std::string_view first_word(std::string_view text) {
    return take_word(text);
}

/// The value of a decimal number. One too large for an int reads as the int nearest to it, which no device has, so that
/// each program refuses it as it refuses any number past its device.
std::optional<int> decimal_value(std::string_view word) {
    int value = 0;
    const auto* const end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (stop != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return word.starts_with('-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return error == std::errc{} ? std::optional(value) : std::nullopt;
}

/// The word that `text` begins with, up to a comment mark that may be glued to it.
std::string_view number_word(std::string_view text) {
    const auto word = first_word(support::trim_left(text));
    return word.substr(0, word.find(';'));
}

/// Takes a decimal number off `text`, or leaves `text` alone.
std::optional<int> take_number(std::string_view& text) {
    const auto word = number_word(text);
    const auto number = decimal_value(word);
    if (number)
        text = support::trim_left(text).substr(word.size());
    return number;
}

/// The number after PAIR or IPAIR. It may have been wrapped onto the next line, which then carries on this one.
int take_partner(std::string_view& line, std::string_view& following) {
    if (!support::trim(line).empty())
        return take_number(line).value_or(0);
    const auto number = take_number(following);
    if (number)
        line = take_line(following);
    return number.value_or(0);
}

void read_attributes(entry& placed, std::string_view line, std::string_view& following) {
    for (auto word = take_word(line); !word.empty(); word = take_word(line)) {
        word.remove_prefix(std::min(word.find_first_not_of(';'), word.size()));
        if (word == "S6=0" || word == "S6=1")
            placed.s6 = word.ends_with('1');
        else if (word == "S9=0" || word == "S9=1")
            placed.s9 = word.ends_with('1');
        else if (word == "PAIR")
            placed.pair = take_partner(line, following);
        else if (word == "IPAIR")
            placed.ipair = take_partner(line, following);
    }
}

/// Takes the placement line that `text` begins with, after any empty lines; leaves `text` alone when there is none.
std::optional<entry> take_entry(std::string_view& text) {
    const auto kind = site_kind_of(first_word(text));
    if (!kind)
        return std::nullopt;
    take_word(text);
    auto line = take_line(text);

    // The number's place may hold a word that is no number; the name after it is still the line's. A comment there
    // ends the line.
    entry placed{.kind = *kind, .written_number = std::string(number_word(line))};
    if (placed.written_number.empty())
        return placed;
    placed.number = decimal_value(placed.written_number);
    line = support::trim_left(line).substr(placed.written_number.size());
    auto name = take_word(line);
    placed.active_low = name.starts_with('/');
    placed.name = name.substr(placed.active_low ? 1 : 0);
    read_attributes(placed, line, text);
    return placed;
}

std::vector<std::string> read_unused(std::string_view text) {
    auto word = take_word(text);
    while (!word.empty() && !support::equal_nocase(word, "UNUSED"))
        word = take_word(text);
    take_line(text);

    std::vector<std::string> names;
    for (word = take_word(text); !word.empty() && word != "->" && word != ";-;"; word = take_word(text))
        if (word != ";")
            names.push_back(support::to_upper(word));
    return names;
}

} // namespace

std::optional<site_kind> site_kind_of(std::string_view word) {
    if (support::equal_nocase(word, "PIN"))
        return site_kind::pin;
    if (support::equal_nocase(word, "NODE"))
        return site_kind::node;
    return std::nullopt;
}

std::optional<entry> parse_line(std::string_view line) {
    return take_entry(line);
}

placement_file parse_file(std::string_view text) {
    text = support::trim_left(files::without_end_of_file_mark(text));
    while (!text.empty() && !site_kind_of(first_word(text))) {
        take_line(text);
        text = support::trim_left(text);
    }

    placement_file file;
    while (auto placed = take_entry(text))
        file.entries.push_back(std::move(*placed));
    file.unused = read_unused(text);
    return file;
}

} // namespace zolt::placement
