// Cuts a JEDEC (JESD3) file into its parts:
//
//     header  STX  design field *  field *  field * ...  ETX  transmission checksum  anything
//
// The scanner knows where fields begin and end, and nothing of what they mean: which fields count, and what a damaged
// one costs, differs from program to program. Every piece is a view into the scanned text, so a program that copies
// the file can find the bytes between the pieces as well.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace zolt::jedec {

constexpr char stx = '\x02';
constexpr char etx = '\x03';
constexpr char field_end = '*';

/// What may stand between fields, and between the digits of a fuse list or a vector.
constexpr bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\b' || c == '\f';
}

struct field {
    std::string_view text; ///< from the field letter up to the '*'; empty for a stray '*'
    bool closed = false;   ///< false when ETX or the end of the file came in place of the '*'

    /// '*' for a stray '*'.
    char letter() const { return text.empty() ? field_end : text.front(); }
    /// All that follows the letter.
    std::string_view value() const { return text.substr(text.empty() ? 0 : 1); }
    /// `text` with its '*'.
    std::string_view whole() const { return {text.data(), text.size() + (closed ? 1 : 0)}; }
};

struct transmission {
    std::string_view header;   ///< before STX
    std::string_view body;     ///< from STX to ETX, both included; to the end of the file when there is no ETX
    field design;              ///< the free text that follows STX; it has no letter
    std::vector<field> fields; ///< all others, in file order
    bool has_etx = false;
    std::string_view checksum; ///< the up to four hexadecimal digits that follow ETX and any separators
    std::string_view trailer;  ///< what follows those digits
};

/// Nothing when the text has no STX. The text must outlive the result.
std::optional<transmission> scan(std::string_view text);

/// `text` without the separators at its start.
std::string_view skip_separators(std::string_view text);

/// Takes separators and then a decimal number off the front of `text`. Nothing when no digit stands there. A number
/// that does not fit comes back as the largest one that does, so that it fails whatever range check follows.
std::optional<long> take_number(std::string_view& text);

/// The value of a hexadecimal digit of either case.
std::optional<unsigned> hex_digit_value(char c);

} // namespace zolt::jedec
