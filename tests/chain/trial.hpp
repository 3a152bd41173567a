// One seed's design on trial: from source to simulation, and then three more times, by way of a PLA file, of the source
// that the finished tree converts to, and of the source that an earlier tree converts to.
#pragma once

#include "tests/chain/design.hpp"
#include "tests/chain/stimulus.hpp"
#include "tests/support/tool_chain.hpp"

namespace zolt::chain {

/// The options that a design goes by: with them the chain does what its reference says.
test::chain_options design_options(const design& subject);

struct trial {
    /// `spoiled` is as for `random_stimulus`.
    explicit trial(unsigned seed, std::optional<int> spoiled = {});

    /// Nothing when all is well; else the source and what the programs said. Works in the current folder.
    std::optional<std::string> failure() const;

    chain::stimulus stimulus;
    std::string source;
    test::chain_options options;
    int stages_before_conversion = 0;
};

} // namespace zolt::chain
