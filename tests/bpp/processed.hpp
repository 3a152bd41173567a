/*
 * The constructor does all the work: it compiles the source in a folder of its own, keeps that
 * tree as before, runs zoltbpp over it and keeps the new tree both as text and parsed. A source
 * that does not compile throws, while a failure of zoltbpp stays in run for the test to judge.
 */
#pragma once

#include "lib/tree/reader.hpp"
#include "tests/support/equation_text.hpp"
#include "tests/support/tool_chain.hpp"

#include <gmock/gmock.h>

namespace zolt::bpp {

/// A source taken through the compiler and the post-processor.
struct processed {
    explicit processed(const std::string& source, const std::vector<std::string>& options = {}) {
        folder.write("t.zbs", source);
        const auto compiled = test::run_in_process("zoltpar", {"t.zbs"});
        if (compiled.status != 0)
            throw std::runtime_error(source + compiled.output());
        before = folder.read("VORTEN2.TRE");
        run = test::run_in_process("zoltbpp", options);
        after = folder.read("VORTEN2.TRE");
        design = tree::parse_design(after);
    }

    // The blanks on both sides keep a number such as 50 from matching inside P501.
    bool reported(int number) const { return run.says(" P" + std::to_string(number) + " "); }

    std::vector<std::string> equations() const {
        std::vector<std::string> lines;
        for (const auto& item : design.top().find_section(tree::token::equations)->items)
            lines.push_back(tree::is_minimize_mark(item.token) ? std::string(tree::keyword_of(item.token))
                                                               : test::equation_text(item));
        return lines;
    }

    test::workspace folder;
    std::string before, after;
    test::run_result run;
    tree::design design;
};

} // namespace zolt::bpp
