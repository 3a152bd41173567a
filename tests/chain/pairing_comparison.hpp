// One seed's design built twice, without `zoltbpp -PAIR` and with it, and simulated with a CHECK of every signal after
// every step. Where -PAIR makes a pair, the two must clash alike: one macrocell for two signals is a saving, and must
// not change what either does. A partner that takes a clock, set or reset that only the other had is the exception,
// which zoltbpp says in its log.
#pragma once

#include "tests/chain/stimulus.hpp"
#include "tests/support/tool_chain.hpp"

namespace zolt::chain {

/// What one chain made of the design.
struct chain_run {
    bool built = false;
    std::string pairs;    ///< "N>P" for each signal that names a partner, one to a line
    std::string passed;   ///< the lines of zoltbpp that tell a control passed on to a partner
    std::string clashes;  ///< the step and the signal of each check that clashed
    std::string refusals; ///< the pairs that zoltbpp said it would not make
    std::string transcript;
};

struct pairing_comparison {
    explicit pairing_comparison(unsigned seed);

    /// Runs both chains in the current folder, and leaves the files of the one with -PAIR.
    void run();

    /// The pairs that only -PAIR made.
    std::vector<std::string> pairs_made() const;
    /// Whether a pair was made, and a control passed on that the run without -PAIR did not pass on.
    bool passes_controls_on() const;
    /// Nothing when the two agree, or no pair was made, or a control was passed on; else the source and what was said.
    std::optional<std::string> failure() const;

    std::string device;
    std::string source;
    test::chain_options options;
    chain_run alone;
    chain_run paired;
};

} // namespace zolt::chain
