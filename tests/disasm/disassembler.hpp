#pragma once

#include "tests/support/fuse_map/encoder.hpp"
#include "tests/support/tool_chain.hpp"

#include <gmock/gmock.h>

#include <regex>

namespace zolt::test {

/// A folder in which the disassembler runs within the test's process.
class disassembler : public workspace {
public:
    run_result operator()(const support::arguments& words) const { return run_in_process("zoltjed", words); }

    /// The source that d.jed with this text gives; the run must succeed.
    std::string source_of(const std::string& fuse_map, support::arguments options = {}) const {
        write("d.jed", fuse_map);
        options.insert(options.begin(), "d");
        const auto result = (*this)(options);
        EXPECT_EQ(result.status, 0) << result.out;
        return read("d.zb2");
    }
};

/// The warnings, errors and fatal messages of a run, as in "W6015 E6012".
inline std::string findings(const run_result& result) {
    static const std::regex header(R"(\|> ([WEF])[A-Z]+ [zS](\d+))");
    const auto text = result.output();
    std::string list;
    for (std::sregex_iterator match(text.begin(), text.end(), header), end; match != end; ++match)
        list += (list.empty() ? "" : " ") + match->str(1) + match->str(2);
    return list;
}

/// What lies between the two marks, the first included.
inline std::string stretch(const std::string& text, const std::string& from, const std::string& to = "\x04") {
    const auto start = std::min(text.find(from), text.size());
    return text.substr(start, text.find(to, start) - start);
}

} // namespace zolt::test
