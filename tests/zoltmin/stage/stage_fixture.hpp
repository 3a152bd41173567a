// Runs the minimiser in this process, in a scratch folder.
#pragma once

#include "lib/support/text.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/writer.hpp"
#include "tests/support/flat_design.hpp"
#include "tests/support/tool_chain.hpp"
#include "tests/support/tree_evaluator.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

namespace zolt::test {

using lines = std::vector<std::string>;

inline std::string joined(const lines& parts, const std::string& joint) {
    std::string text;
    for (const auto& part : parts)
        text.append(text.empty() ? "" : joint).append(part);
    return text;
}

/// "A0 * B0 + A1 * B1 + ...": its complement has 2^count terms.
inline std::string sum_of_pairs(int count) {
    lines products;
    for (int i = 0; i < count; ++i)
        products.push_back(support::format("A%d * B%d", i, i));
    return joined(products, " + ");
}

/// The first `count` minterms of odd parity over I0 to I7. No two of them merge.
inline std::string odd_minterms(int count) {
    lines products;
    for (unsigned bits = 0; std::ssize(products) < count; ++bits) {
        lines factors;
        for (int i = 0; i < 8; ++i)
            factors.push_back(support::format("%sI%d", (bits >> i & 1) != 0 ? "" : "/", i));
        if (std::popcount(bits) % 2 == 1)
            products.push_back(joined(factors, " * "));
    }
    return joined(products, " + ");
}

class stage_fixture : public ::testing::Test {
protected:
    /// `options` are separated by blanks.
    static run_result zoltmin(const std::string& options) {
        const auto words = support::split_words(options);
        return run_in_process("zoltmin", {words.begin(), words.end()});
    }

    void put(const tree::design& design) const {
        folder.write("VORTEN2.TRE", tree::design_text(design, tree::bpp_style));
    }

    run_result minimise(const std::string& device, const lines& source, const std::string& options = "") const {
        put(flat_design(device, source));
        return zoltmin(options);
    }

    tree::design result(const std::string& name = "VORTEN2.TRE") const { return tree::parse_design(folder.read(name)); }

    workspace folder;
};

} // namespace zolt::test
