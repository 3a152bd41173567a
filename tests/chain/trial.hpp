// One seed's design on trial: from source to simulation, and from the finished tree through source and back again.
#pragma once

#include "tests/chain/stimulus.hpp"
#include "tests/support/tool_chain.hpp"

namespace zolt::chain {

struct trial {
    /// `spoiled` is as for `random_stimulus`.
    explicit trial(unsigned seed, std::optional<int> spoiled = {});

    /// Nothing when all is well; else the source and what the programs said. Works in the current folder.
    std::optional<std::string> failure() const;

    chain::stimulus stimulus;
    std::string source;
    test::chain_options options;
};

} // namespace zolt::chain
