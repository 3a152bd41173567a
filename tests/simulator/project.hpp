// A folder in which a design is compiled and simulated by the real programs.
#pragma once

#include "tests/support/workspace.hpp"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string_view>

namespace zolt::test {

/// A two-bit counter on a ZOLT510, up to its SIMULATION line.
extern const std::string counter_design;

class project : public workspace {
public:
    /// Compiles "d.zbs". The stages that the design asks for are taken as done, so it is simulated as it is written.
    void compile(const std::string& source, const std::string& tree = "VORTEN2.TRE") const;
    /// Compiles it and runs the stages that it asks for, and the minimiser in any case.
    void compile_and_minimise(const std::string& source) const;

    /// Runs the simulator and keeps the result.
    const run_result& simulate(const std::vector<std::string>& arguments = {});

    /// The numbers of the last run's warnings and errors, such as "2100 3165", but for those that only say why there
    /// is no copy of the fuse map.
    std::string messages() const;
    /// All of them.
    std::string all_messages() const;

    /// The rows of a listing by their names, each joined over all pages.
    std::map<std::string, std::string> rows(const std::string& listing = "d.HST") const;

private:
    std::string message_numbers(std::span<const std::string_view> left_out) const;

    run_result last_;
};

/// A design whose own CHECK statements say what it must do, and the messages that it must get.
struct scenario {
    const char* name;
    std::string source;
    std::string messages = {};
    std::vector<std::string> arguments = {};
    std::map<std::string, std::string> rows = {};  ///< some rows of its history
    std::map<std::string, std::string> files = {}; ///< further inputs
};

void expect_scenarios(const std::vector<scenario>& scenarios);

} // namespace zolt::test
