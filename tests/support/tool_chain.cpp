/*
 * Runs the chain's programs as function calls that write to a string instead of a console. Every
 * step of tool_chain goes through run(), which extends the transcript and replaces last_; the
 * steps pass from one program to the next through the default tree file, whose header flags tell
 * which stages are pending.
 */
#include "tests/support/tool_chain.hpp"

#include "bpp/driver.hpp"
#include "compiler/driver.hpp"
#include "disasm/driver.hpp"
#include "expander/driver.hpp"
#include "lib/tree/reader.hpp"
#include "simulator/driver.hpp"
#include "tre2src/driver.hpp"
#include "zoltmin/c/errors.hpp"
#include "zoltmin/stage/driver.hpp"

#include <sstream>

namespace zolt::test {
namespace {

const std::map<std::string_view, support::program> programs = {
    {"zoltpar", compiler::run}, {"zoltbpp", bpp::run},        {"zoltexp", expander::run}, {"zoltmin", minimiser::run},
    {"zolttpl2", tre2src::run}, {"zoltsimu", simulator::run}, {"zoltjed", disasm::run},
};

tree::stage_flags current_flags() {
    return tree::read_design(std::string(tree::default_tree_name)).header.flags;
}

} // namespace

run_result run_in_process(std::string_view program, const support::arguments& words) {
    std::ostringstream console;
    int status = 0;
    try {
        // An unknown program name throws std::out_of_range, which is not turned into a status.
        status = programs.at(program)(words, console);
    } catch (const engine::internal_error& failure) {
        // As the program does: the failed self-check is told and the run ends with its own status, so that a long
        // run of random designs names the design instead of stopping.
        status = engine::report_internal_error(failure, console, console);
    }
    return {.status = status, .out = std::move(console).str()};
}

bool tool_chain::compile(const std::string& source_file) {
    return run("zoltpar", {source_file, "-nolis"});
}

bool tool_chain::run_next_stage() {
    const auto flags = current_flags();
    // The order of the tests is the order of the stages, and one call runs at most one. The flags
    // are read afresh each time, as the program before may have changed them.
    if (flags.pending(tree::stage::bpp))
        return run("zoltbpp", options_.post_processor);
    if (flags.pending(tree::stage::expand))
        return run("zoltexp", options_.expander);
    return flags.pending(tree::stage::minimize) && run("zoltmin", options_.minimiser);
}

bool tool_chain::build(const std::string& source_file) {
    for (bool going = compile(source_file); going;)
        going = run_next_stage();
    // The loop ends both when a stage fails and when none is left, so only the last status tells
    // the two apart.
    return last_.status != support::exit_failure;
}

bool tool_chain::simulate(support::arguments files) {
    files.insert(files.end(), options_.simulator.begin(), options_.simulator.end());
    return run("zoltsimu", files) && !last_.says("WARNING S1300");
}

bool tool_chain::convert(const std::string& source_file) {
    return run("zolttpl2", {"-zbs", source_file});
}

bool tool_chain::run(std::string_view program, const support::arguments& words) {
    // The command is recorded before it runs, so the transcript still names it if an exception
    // escapes.
    transcript_.append("$ ").append(program);
    for (const auto& word : words)
        transcript_.append(" ").append(word);
    last_ = run_in_process(program, words);
    transcript_.append("\n").append(last_.out);
    return last_.status != support::exit_failure;
}

} // namespace zolt::test
