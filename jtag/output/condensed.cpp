/*
 * Turns the programming array into digits, as a condensed map or a GenRad file, and reads a
 * condensed map back into rows. Both writers share `row_digits`, which reverses a row so that its
 * last column comes first, but they differ in which end of a digit holds the first cell.
 * `read_condensed` undoes the condensed form, so its bit order and its padding must stay in step
 * with `condensed_text`.
 */
#include "jtag/output/condensed.hpp"

#include "lib/jedec/scanner.hpp"
#include "lib/support/banner.hpp"
#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::jtag {
namespace {

using support::format;

constexpr std::size_t digits_per_line = 80;
constexpr std::size_t bits_per_hex_digit = 4;

enum class first_cell { least_significant, most_significant };

std::size_t bits_per_digit(radix digits) {
    return digits == radix::binary ? 1 : digits == radix::octal ? 3 : bits_per_hex_digit;
}

/// The digits of one row, without the last line end. A short last digit is filled up with 0s.
std::string row_digits(const bits& row, std::size_t digit_size, first_cell order) {
    // From here on index 0 is the last column, and digits are cut from that end.
    const auto cells = reversed(row);
    std::string text;
    for (std::size_t digit = 0; digit * digit_size < cells.size(); ++digit) {
        // The break is put in before a digit, so a row of exactly 80 digits gets none.
        if (digit > 0 && digit % digits_per_line == 0)
            text += '\n';
        unsigned value = value_of(cells, digit * digit_size, digit_size);
        // Mirrors the bits within the digit. The cells 1, 0, 0, 0 give 1 with the first cell least
        // significant and 8 here. A short hexadecimal digit with the cells 1, 1 gives 3 or c, so
        // the filling follows the cells in both orders.
        if (order == first_cell::most_significant)
            value = value_of(reversed(bits_of(value, digit_size)), 0, digit_size);
        text += "0123456789abcdef"[value];
    }
    return text;
}

void show_progress(console& out, std::size_t rows_left) {
    out.detail(format("Converting row  [%8zu]", rows_left), framing::counter);
}

} // namespace

std::string condensed_text(const row_map& rows, console& out) {
    std::string text;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        show_progress(out, rows.size() - 1 - row);
        text += row_digits(rows[row], bits_per_hex_digit, first_cell::least_significant) + '\n';
    }
    return text;
}

std::string genrad_text(const jtag_part& part, const row_map& rows, radix digits, console& out) {
    auto text = format("-- GenRad programmable device data format\n-- %s\nPROGRAM_NAME %s;\nDEVICE %s",
                       support::date_text().c_str(), part.jedec_file.c_str(), part.part_name.c_str());
    // The DEVICE statement is still open here: the security fuses 1 and 2 are added to it as S1
    // and S2 before its semicolon. Any other number is fatal.
    for (const int fuse : part.security_fuses) {
        if (fuse != 1 && fuse != 2)
            throw fatal_error(format("SecFuse [%d]", fuse));
        text += format(" S%d", fuse);
    }
    text += ";\nARRAY array_1;";
    for (std::size_t row = 0; row < rows.size(); ++row) {
        show_progress(out, rows.size() - 1 - row);
        // The values of `radix` are themselves the letters that the DATA statement takes.
        text += format("\nROW %zu;\nDATA %c\n", row, static_cast<char>(digits));
        text += row_digits(rows[row], bits_per_digit(digits), first_cell::most_significant) + ";\nEND ROW;";
    }
    return text + format("\nEND %s;\n", part.jedec_file.c_str());
}

row_map read_condensed(const std::string& file_name, std::string_view text, const array_geometry& geometry,
                       console& out) {
    out.detail(format("Reading condensed JEDEC map [%s]", file_name.c_str()), framing::ends);
    // Consumes `text` from the front. Blanks and line ends before a digit are skipped, so the line
    // breaks in the file carry no meaning.
    const auto take_digit = [&] {
        text = support::trim_left(text);
        if (text.empty())
            throw fatal_error("RdCondEOF").after(severity::note, format("(%s) prematurely NULL", file_name.c_str()));
        const auto value = jedec::hex_digit_value(text.front());
        if (!value)
            throw fatal_error(format("Invalid (.cjf) file for (%s):(%u)", file_name.c_str(),
                                     static_cast<unsigned char>(text.front())));
        text.remove_prefix(1);
        return bits_of(*value, bits_per_hex_digit);
    };

    row_map rows;
    for (int rows_left = geometry.rows - 1; rows_left >= 0; --rows_left) {
        out.detail(format("Reading row [%8d]", rows_left), framing::counter);
        bits cells;
        // Each row starts with a new digit. For 6 columns two digits are read, giving 8 cells, and
        // the resize below drops the 2 that were filling.
        while (std::ssize(cells) < geometry.columns)
            std::ranges::copy(take_digit(), std::back_inserter(cells));
        cells.resize(geometry.columns);
        rows.push_back(reversed(cells));
    }
    // Digits left over mean that the map does not fit this geometry, just as too few do above.
    if (!support::trim(text).empty())
        throw fatal_error(format("Invalid (%s)", file_name.c_str()));
    return rows;
}

} // namespace zolt::jtag
