/*
 * Judges a vector pin by pin and appends the lines that show the result to the caller's report
 * string. compare_vector first builds one mark per pin, then prints the expected symbols, the
 * computed ones and the marks through block_line, which finds the pin of each printed column in
 * columns_. Without blocks the pin numbers come from a single write_header call ahead of the
 * vectors; with blocks compare_vector puts them above each block.
 */
#include "jtag/output/vector_report.hpp"

#include "lib/support/text.hpp"

#include <algorithm>

namespace zolt::jtag {
namespace {

using support::format;

constexpr std::size_t pins_per_block = 52;
// Ten characters, the width of the other labels too, so that the symbols of all lines stand under
// each other.
constexpr const char* no_label = "          ";

// Equal symbols pass before the switch, so an unlisted one throws only when the two differ. The
// expected symbol decides what else passes: 'C' accepts a computed '0', and 'Z' accepts 'N', but
// not the reverse.
bool differs(long number, std::size_t pin, char expected, char computed) {
    if (expected == computed)
        return false;
    switch (expected) {
    case '0':
    case '1':
    case 'H':
    case 'L': return true;
    case 'C':
    case 'D': return computed != '0';
    case 'K':
    case 'U': return computed != '1';
    case 'F': return !support::is_one_of(computed, "01Z"); // an I/O pin floats when its output is off
    case 'Z': return computed != 'N';
    case 'N':
    case 'X': return false;
    default: // a preload or buried-register vector, which no boundary register can apply
        throw fatal_error(format("VDiff_dflt <V%04ld> %3zu (%c:%c)", number, pin, expected, computed));
    }
}

} // namespace

vector_report::vector_report(const part_type& type, pin_sequence columns, bool in_blocks, std::string& report)
    : type_(type), columns_(std::move(columns)), in_blocks_(in_blocks),
      block_width_(in_blocks ? pins_per_block : columns_.size()), report_(report) {}

template <class Symbol>
std::string vector_report::block_line(std::string label, std::size_t start, Symbol of_pin) const {
    auto line = '\n' + std::move(label);
    // The last block may be short. A space goes before columns 0, 4, 8 and so on.
    for (auto column = start; column < std::min(start + block_width_, columns_.size()); ++column)
        line.append(column % 4 == 0 ? " " : "") += of_pin(columns_[column]);
    return line;
}

std::string vector_report::header(std::size_t start) const {
    const int places = static_cast<int>(std::to_string(columns_.size()).size());
    std::string text;
    // Numbers run downwards, one digit a line: with 84 columns, pin 12 has '1' in the first line
    // and '2' in the second.
    for (int place = 0; place < places; ++place)
        text += block_line(no_label, start, [&](std::size_t pin) { return format("%*zu", places, pin + 1)[place]; });
    return text + block_line(start == 0 ? "( Vector )" : no_label, start, [](std::size_t) { return '-'; });
}

void vector_report::write_header() {
    if (!in_blocks_)
        report_ += header(0);
}

int vector_report::compare_vector(long number, std::string_view expected, std::string_view computed) {
    std::string marks;
    for (std::size_t pin = 0; pin < expected.size(); ++pin) {
        // Kinds from `other` onwards are never marked. Both strings are indexed by pin, not by
        // column, so `computed` must be at least as long as `expected`.
        const bool judged = type_.vector_pins[pin].kind < pin_kind::other;
        marks += judged && differs(number, pin, expected[pin], computed[pin]) ? '*' : ' ';
    }
    const auto differences = static_cast<int>(std::ranges::count(marks, '*'));

    // Without blocks the width is the column count, so this runs once. With blocks, 84 columns
    // give blocks at 0 and 52.
    for (std::size_t start = 0; start < columns_.size(); start += block_width_) {
        const auto write = [&](std::string label, std::string_view symbols) {
            report_ += block_line(std::move(label), start, [&](std::size_t pin) { return symbols[pin]; });
        };
        if (in_blocks_)
            report_ += header(start);
        write(start == 0 ? format("[%7ld]:", number) : no_label, expected);
        write(" Computed:", computed);
        // The count is that of the whole vector and is repeated in each block.
        if (differences > 0)
            write(format("%5d ==>>", differences), marks);
        report_ += "\n";
    }
    return differences;
}

} // namespace zolt::jtag
