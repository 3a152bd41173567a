/*
 * Builds the texts of the results files: a heading, the closing summary, and the reports of an ID
 * code or USERCODE. Both code reports start from `code_report`, which also shows the code on the
 * console and leaves the last line open. The callers then add what is special to theirs and the
 * final line end.
 */
#include "jtag/output/reports.hpp"

#include "jtag/basics/banner.hpp"
#include "lib/support/banner.hpp"
#include "lib/support/text.hpp"

namespace zolt::jtag {
namespace {

using support::format;

/// Most significant bit first, in groups of four.
std::string grouped_bits(const bits& code) {
    // Groups are counted from the most significant end, so a short one comes last: the six bits
    // 101101 become "1011 01".
    std::string text;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            text += ' ';
        text += code[code.size() - 1 - i] ? '1' : '0';
    }
    return text;
}

/// Each group of bits through `pattern`, the most significant and possibly short one first.
std::string bits_to_text(const bits& code, std::size_t group, const char* pattern) {
    // Groups are counted from bit 0 and each is inserted in front of the earlier ones. The 16-bit
    // code 0x4142 gives "AB" in groups of 8 with `%c`, and "4142" in groups of 4 with `%X`.
    std::string text;
    for (std::size_t first = 0; first < code.size(); first += group)
        text.insert(0, format(pattern, value_of(code, first, group)));
    return text;
}

std::string code_report(const jtag_part& part, const char* title, const bits& code, console& out) {
    const auto text = grouped_bits(code);
    out.detail(title + text, framing::continues);
    return format("%s\n* %s\n\n  JTAG Design [%s]\n  Part [%s]\n\n%s\n=> %s", banner, support::date_text().c_str(),
                  part.design.c_str(), part.type->bsdl_name.c_str(), title, text.c_str());
}

} // namespace

std::string report_head(const jtag_part& part, const std::string& part_label) {
    return format("%s\nJTAG Design [%s] Part [%s]\n", banner, part.design.c_str(), part_label.c_str());
}

// Zero counts are printed as numbers with `counts::always`; with `unless_zero` they become a plain
// sentence. The doubled percent signs come out as `%%`.
std::string summary_text(long errors, long warnings, counts shown) {
    const auto date = "\n* " + support::date_text();
    if (shown == counts::unless_zero && errors == 0 && warnings == 0)
        return date + format("\n [%s] No errors/warnings\n", program_name);
    return date + format("\n %%%% %s %%%% Error count: %6ld   Warning count: %6ld\n", program_name, errors, warnings);
}

std::string idcode_report(const jtag_part& part, const bits& code, console& out) {
    const auto& expected = part.type->idcode;
    auto text = code_report(part, "Part ID code: ", code, out);
    // On a mismatch only the expected value is printed, not its mask.
    if (!expected.matches(code))
        text += format("\n   %s <== expected\n\n\t< Data does not match >", grouped_bits(expected.value).c_str());
    return text + '\n';
}

std::string usercode_report(const jtag_part& part, const bits& code, debug_bits debug, console& out) {
    auto text = code_report(part, "User code   : ", code, out);
    if (debug.has(debug::status)) {
        auto ascii = bits_to_text(code, 8, "%c");
        // A zero byte would otherwise end the string early when it is passed on through `c_str()`.
        std::erase(ascii, '\0');
        text += format("\n   ASCII (%s)\n   hex   (%s)", ascii.c_str(), bits_to_text(code, 4, "%X").c_str());
    }
    return text + '\n';
}

} // namespace zolt::jtag
