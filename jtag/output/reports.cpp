#include "jtag/output/reports.hpp"

#include "jtag/run/banner.hpp"
#include "lib/support/banner.hpp"
#include "lib/support/text.hpp"

namespace zolt::jtag {
namespace {

using support::format;

/// Most significant bit first, in groups of four.
std::string grouped_bits(const bits& code) {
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
    std::string text;
    for (std::size_t first = 0; first < code.size(); first += group)
        text.insert(0, format(pattern, value_of(code, first, group)));
    return text;
}

std::string code_report(part_job& job, const char* title, const bits& code) {
    const auto text = grouped_bits(code);
    job.out.detail(title + text, framing::continues);
    return format("%s\n* %s\n\n  JTAG Design [%s]\n  Part [%s]\n\n%s\n=> %s", banner, support::date_text().c_str(),
                  job.part.design.c_str(), job.type().bsdl_name.c_str(), title, text.c_str());
}

} // namespace

std::string report_head(const jtag_part& part, const std::string& part_label) {
    return format("%s\nJTAG Design [%s] Part [%s]\n", banner, part.design.c_str(), part_label.c_str());
}

std::string summary_text(long errors, long warnings, counts shown) {
    const auto date = "\n* " + support::date_text();
    if (shown == counts::unless_zero && errors == 0 && warnings == 0)
        return date + format("\n [%s] No errors/warnings\n", program_name);
    return date + format("\n %%%% %s %%%% Error count: %6ld   Warning count: %6ld\n", program_name, errors, warnings);
}

bool report_idcode(part_job& job, const bits& code) {
    const auto& expected = job.type().idcode;
    const bool matches = expected.matches(code);
    auto text = code_report(job, "Part ID code: ", code);
    if (!matches)
        text += format("\n   %s <== expected\n\n\t< Data does not match >", grouped_bits(expected.value).c_str());
    job.results.replace(job.part.results_file, text + '\n');
    return matches;
}

void report_usercode(part_job& job, const bits& code) {
    auto text = code_report(job, "User code   : ", code);
    if (job.asked.debug.has(debug::status)) {
        auto ascii = bits_to_text(code, 8, "%c");
        std::erase(ascii, '\0');
        text += format("\n   ASCII (%s)\n   hex   (%s)", ascii.c_str(), bits_to_text(code, 4, "%X").c_str());
    }
    job.results.replace(job.part.results_file, text + '\n');
}

} // namespace zolt::jtag
