/*
 * Collects the run as SVF text in memory and hands it over once at the end. Statements begin
 * through `line`, which puts the line end before the new text, so digits, semicolons and comments
 * can still be added to the current line. When the writer is off, `line` and `scan` drop their
 * input and `finish` returns an empty text.
 */
#include "jtag/output/svf_writer.hpp"

#include "jtag/basics/banner.hpp"
#include "lib/support/banner.hpp"
#include "lib/support/text.hpp"

namespace zolt::jtag {
namespace {

using support::format;

constexpr std::size_t digits_per_line = 50;

/// In the order of `svf_marker`. The widths are fixed text, whatever the part data says.
constexpr const char* marker_texts[] = {"PROGRAM 50ms", "ERASE 100ms", "VERIFY ON ", "VERIFY OFF"};

} // namespace

svf_writer::svf_writer(const options& asked)
    : on_(asked.svf != svf_mode::off), bits_per_digit_(asked.debug.has(debug::binary_svf) ? 1 : 4) {
    line("// " + support::date_text());
    line(format("// %s", banner));
    line("// SVF file for JTAG chain file (" + asked.chain_file + ")");
    line("!Begin Test Program\nENDIR IDLE;\nENDDR IDLE;\nHDR    0;\nHIR    0;\nTDR    0;\nTIR    0;");
}

void svf_writer::line(std::string_view text) {
    if (on_)
        text_.append(text_.empty() ? "" : "\n").append(text);
}

void svf_writer::trst() {
    line("TRST ON;\nTRST OFF;");
}

void svf_writer::operation(std::string_view heading) {
    line(std::string("//==> Operation: ").append(heading));
}

void svf_writer::marker(svf_marker which) {
    line(format("! /*/-ZYL_ZOLT_ENABLE_%s /*/", marker_texts[static_cast<std::size_t>(which)]));
}

void svf_writer::instruction_scan(const bits& tdi, std::string_view comment) {
    scan("SIR", tdi, std::nullopt, comment);
}

void svf_writer::data_scan(const bits& tdi, const std::optional<expected_bits>& tdo, std::string_view comment) {
    scan("SDR", tdi, tdo, comment);
}

void svf_writer::scan(const char* statement, const bits& tdi, const std::optional<expected_bits>& tdo,
                      std::string_view comment) {
    // Needed besides the check in `line`, because the code below also appends to `text_` directly.
    if (!on_)
        return;
    // With a length of up to four digits this prefix is 15 characters wide, like the two below, so
    // the digits of TDI, TDO and MASK line up.
    data_string(format("%s %4zu  TDI (", statement, tdi.size()), tdi);
    if (tdo) {
        data_string("          TDO (", tdo->value);
        data_string("         MASK (", tdo->mask);
    }
    text_ += ';';
    if (!comment.empty())
        text_.append("\t! ").append(comment);
}

void svf_writer::data_string(std::string_view prefix, const bits& data) {
    line(prefix);
    // Rounded up, with the most significant digit written first. Ten bits at 4 per digit make 3
    // digits, taken from bits 8, 4 and 0, and the first covers only bits 8 and 9.
    const auto digits = (data.size() + bits_per_digit_ - 1) / bits_per_digit_;
    for (std::size_t written = 0; written < digits; ++written) {
        if (written > 0 && written % digits_per_line == 0)
            line(std::string(prefix.size(), ' '));
        text_ += "0123456789ABCDEF"[value_of(data, (digits - 1 - written) * bits_per_digit_, bits_per_digit_)];
    }
    text_ += ')';
}

std::string svf_writer::finish() {
    line("//==> " + support::date_text());
    line("!End Test Program\n");
    // Moves the text out, so this is the last call on a writer.
    return std::move(text_);
}

} // namespace zolt::jtag
