// A random design of the ZOLT610 or the ZOLT865, run by zoltsimu and by Icarus Verilog, which knows nothing of our
// programs but what its Verilog says. The Verilog is written from the minimised tree, by what the manuals say a
// device does; every signal is compared after every step of the stimulus.
#pragma once

#include "lib/tree/design.hpp"
#include "tests/chain/dice.hpp"
#include "tests/chain/stimulus.hpp"
#include "tests/support/tool_chain.hpp"

namespace zolt::chain {

/// The Verilog of a minimised design on one of those devices, with a bench that takes the steps and prints, after
/// power-up and after each step, one line of the values of `compared`, and then of the registers among them.
std::string verilog_bench(const tree::design& minimised, const design& subject, const signal_list& compared,
                          const std::vector<stimulus_step>& steps);

/// The steps again, for zoltsimu, each followed by a CHECK of every compared signal and a CHECKQ of every register,
/// with the values that Icarus Verilog printed.
std::string checked_stimulus(const tree::design& minimised, const design& subject, const signal_list& compared,
                             const std::vector<stimulus_step>& steps, const std::vector<std::string>& printed);

struct second_opinion {
    /// Makes the design of a seed, with its options and its stimulus.
    explicit second_opinion(unsigned seed);

    /// Nothing when both simulators agree on every value; else the source, the Verilog and what the programs said.
    /// Works in the folder. With `spoiled`, the level of that number among those that Icarus Verilog printed is turned
    /// over before zoltsimu checks them.
    std::optional<std::string> failure(const test::workspace& folder, std::optional<int> spoiled = {}) const;

    std::string source;
    chain::stimulus stimulus;
    test::chain_options options;
    signal_list compared;
    int clocks = 0; ///< steps that move a clock

private:
    design subject_;
    dice formatting_{0}; ///< spells the stimulus's source as the design's was spelled
};

} // namespace zolt::chain
