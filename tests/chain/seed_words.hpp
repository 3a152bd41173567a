// The command line of the tools that run random designs at length: `tool SEED` or `tool FIRST LAST`.
#pragma once

#include "lib/support/program.hpp"
#include "lib/support/text.hpp"

#include <optional>
#include <ostream>

namespace zolt::chain {

struct seed_range {
    unsigned first = 0;
    unsigned last = 0;
    bool single = false; ///< one seed was named, to be looked at closely
};

/// Nothing, after printing the usage, when the words are neither one seed nor two.
inline std::optional<seed_range> read_seed_words(const support::arguments& words, std::string_view tool,
                                                 std::ostream& console) {
    const auto first = words.empty() ? std::nullopt : support::parse_number<unsigned>(words.front());
    const auto last = words.empty() ? std::nullopt : support::parse_number<unsigned>(words.back());
    if (!first || !last || words.size() > 2) {
        console << "usage: " << tool << " SEED, or " << tool << " FIRST LAST\n";
        return std::nullopt;
    }
    return seed_range{*first, *last, words.size() == 1};
}

} // namespace zolt::chain
