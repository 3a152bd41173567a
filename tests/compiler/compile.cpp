#include "tests/compiler/compile.hpp"

#include "compiler/compilation.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/writer.hpp"

#include <cstdio>
#include <sstream>

namespace zolt::test {
namespace {

std::string numbered_texts() {
    std::string texts;
    for (int number = 1; number <= 182; ++number)
        texts += number == 12 ? "W\n" : number == 13 ? "E\n" : '#' + std::to_string(number) + " %S\n";
    return texts;
}

std::string summary_of(const std::string& log, int lines_before) {
    std::string summary, marker;
    for (const auto line : files::split_lines(log)) {
        int file_line = 0, column = 0;
        if (line.starts_with('#')) {
            const std::string number(line.substr(1, line.find(' ') - 1));
            summary += (summary.empty() ? "" : " ") + (marker.empty() ? number : marker.insert(1, number));
            marker.clear();
        } else if (line.starts_with("E ") || line.starts_with("W ")) {
            std::sscanf(std::string(line.substr(line.find('('))).c_str(), "(L%d/C%d)", &file_line, &column);
            marker = support::format("%c@%d:%d", line.front(), file_line - lines_before, column);
        }
    }
    return summary;
}

} // namespace

compiled compile(std::string_view source) {
    static const auto text_file = numbered_texts();
    static const compiler::message_texts texts(text_file);
    static const support::device_table devices(support::require_data_file(support::device_table_file) +
                                               "#ZEBS\nheading\n199 NOPWR8 8 2 NO NO NO NO NO 0 0 NO NO 0 0\n#\n");
    std::ostringstream console;
    compiler::transcript out(console);
    compiler::diagnostics log(texts, out);
    compiler::compilation work(source, devices, log);
    compiled result;
    if (const auto design = work.run("test.zbs"))
        result.design = tree::parse_design(tree::design_text(*design, tree::compiler_style));
    result.log = console.str();
    result.messages = summary_of(result.log, 0);
    result.name_map = work.name_map();
    return result;
}

compiled compile_body(const std::string& body) {
    auto result = compile(full_header + body);
    result.messages = summary_of(result.log, 6);
    return result;
}

} // namespace zolt::test
