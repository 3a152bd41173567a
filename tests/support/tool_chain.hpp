// Takes a design through the programs of the chain, in this process and in the current folder.
#pragma once

#include "lib/support/program.hpp"
#include "tests/support/workspace.hpp"

namespace zolt::test {

/// As `workspace::run` would run zoltpar, zoltbpp, zoltexp, zoltmin, zolttpl2, zoltsimu or zoltjed, but much sooner.
run_result run_in_process(std::string_view program, const support::arguments& words = {});

/// The options of each program, without file names.
struct chain_options {
    support::arguments post_processor;
    support::arguments expander;
    support::arguments minimiser;
    support::arguments simulator;
};

/// One design on its way through the default tree file. Each step tells whether all its programs succeeded.
class tool_chain {
public:
    explicit tool_chain(chain_options options = {}) : options_(std::move(options)) {}

    bool compile(const std::string& source_file);
    /// Runs the first of the stages that the tree waits for; false, too, when there is none.
    bool run_next_stage();
    /// Compiles, and runs every stage that the design needs.
    bool build(const std::string& source_file);
    /// A check that clashes is a failure here, although it is only a warning to the simulator.
    bool simulate(support::arguments files = {});
    bool convert(const std::string& source_file);
    bool run(std::string_view program, const support::arguments& words);

    /// Every command so far, each followed by what it printed.
    const std::string& transcript() const { return transcript_; }
    const run_result& last_run() const { return last_; }

private:
    chain_options options_;
    run_result last_;
    std::string transcript_;
};

} // namespace zolt::test
