// The codes that the states ended up with: a report for the log, and the state table file.

#include "expander/expansion.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <numeric>

namespace zolt::expander {
namespace {

using support::format;

// With more bits than this, `report_state_registers` writes a warning in place of both tables.
constexpr std::size_t most_reported_bits = 8;

/// Every name is printed after one character for its declared polarity.
std::string with_polarity(const signal& bit) {
    return (bit.inverted ? '/' : ' ') + bit.name;
}

// A floating signal has no position yet, so its kind is shown behind a question mark instead of
// `number`.
std::string position_text(const signal& bit) {
    switch (bit.place) {
    case tree::signal_place::floating_pin: return " ? PIN";
    case tree::signal_place::floating_node: return " ? NODE";
    default: return std::to_string(bit.number);
    }
}

std::string register_lines(const machine& coded) {
    std::string text = "\nSTATE REGISTERS USED\n---------------------\nPIN NUMBER:     PIN NAME:\n";
    for (const auto& bit : coded.state_bits)
        text += format("%8s        %-40s\n", position_text(bit).c_str(), with_polarity(bit).c_str());
    return text;
}

std::string code_lines(const machine& coded) {
    // The designer's own codes read as they were written, and counted ones as binary numbers.
    std::vector<std::size_t> columns(coded.state_bits.size());
    std::iota(columns.begin(), columns.end(), 0);
    // Bit 0 then stands rightmost: three bits are printed in the order 2, 1, 0. Heading and rows
    // share `columns`, which keeps them aligned.
    if (!coded.codes_complete)
        std::ranges::reverse(columns);

    std::string text =
        "STATE BIT ASSIGNMENT USED\n-------------------------\nSTATE NAME:     STATE REGISTERS VALUES:\n";
    text += format("%16s", "");
    for (const auto bit : columns)
        text += format("%-8s", with_polarity(coded.state_bits[bit]).c_str());
    text += '\n';
    for (const auto& each : coded.states) {
        text += format(" %-15s", each.name.c_str());
        // Only a high field prints as 1; an open one reads as 0, like a low one.
        for (const auto bit : columns)
            text += format("%-8s", each.code[bit] == field::high ? " 1" : " 0");
        text += '\n';
    }
    return text + '\n';
}

// An inverted bit X gives "X" for high and "/X" otherwise; a bit that is not inverted gives " X"
// and "/ X". An open field is written like a low one.
std::string literal_text(const signal& bit, field level) {
    if (bit.inverted)
        return level == field::high ? bit.name : with_polarity(bit);
    return (level == field::high ? "" : "/") + with_polarity(bit);
}

} // namespace

// A machine without states is passed over silently, unless it has too many bits.
void report_state_registers(const machine& coded, support::reporter& log) {
    if (coded.state_bits.size() > most_reported_bits) {
        log.warning(message::no_report);
    } else if (!coded.states.empty()) {
        log.end_progress_line();
        log.write(register_lines(coded) + code_lines(coded));
    }
}

// Only added bits need a NODE line, as the design declares the others. A state A with high on Q0
// and low on Q1, neither inverted, becomes the line "STRING  A '  Q0 / Q1 ' ".
std::string state_table_text(const machine& coded) {
    std::string text;
    for (const auto& bit : coded.added_state_bits())
        text += "NODE ? " + with_polarity(bit) + " \n";
    for (const auto& each : coded.states) {
        text += "STRING  " + each.name + " ' ";
        for (std::size_t bit = 0; bit < coded.state_bits.size(); ++bit)
            text += literal_text(coded.state_bits[bit], each.code[bit]) + ' ';
        text += "' \n";
    }
    return text;
}

} // namespace zolt::expander
