/*
 * Drives the real programs in a test's folder and turns what they print into values that a test
 * can compare. Compiling leaves a tree file, simulating reads the folder and stores its result in
 * last_, and the message functions pick their numbers out of that result. Rows come from the
 * listing file instead, so they need a run that wrote one.
 */
#include "tests/simulator/project.hpp"

#include "lib/files/input.hpp"
#include "lib/support/text.hpp"
#include "tests/support/tool_chain.hpp"

#include <algorithm>

namespace zolt::test {
namespace {

const std::string header = "TITLE Counter\nPATTERN 1\nREVISION 1\nAUTHOR A\nCOMPANY B\nDATE 1/1/25\n";

/// Where the last three stage flags stand in a tree.
std::size_t stage_flags_at(const std::string& tree) {
    // The flags are the last three characters of the first line, so with the newline at 20 they
    // start at 17. The tree must have such a line.
    return tree.find('\n') - 3;
}

} // namespace

const std::string counter_design = R"(CHIP CNT2 ZOLT510
PIN 35 CLK  PIN 10 RST  PIN 2 Q0 REG  PIN 3 Q1 REG
EQUATIONS
Q0 := /RST * /Q0
Q1 := /RST * Q1 * /Q0 + /RST * /Q1 * Q0
Q0.CLKF = CLK
Q1.CLKF = CLK
SIMULATION
)";

void project::compile(const std::string& source, const std::string& tree) const {
    write("d.zbs", header + source + "\n");
    if (run("zoltpar", {"d.zbs"}).status != 0)
        throw std::runtime_error(read("d.lis"));
    auto text = read("VORTEN2.TRE");
    // Same length in, same length out, so the rest of the tree keeps its place. With another name
    // for the tree, VORTEN2.TRE keeps its own flags.
    write(tree, text.replace(stage_flags_at(text), 3, "NNN"));
}

void project::compile_and_minimise(const std::string& source) const {
    write("d.zbs", header + source + "\n");
    if (tool_chain chain; !chain.build("d.zbs"))
        throw std::runtime_error(chain.transcript());
}

const run_result& project::simulate(const std::vector<std::string>& arguments) {
    // The reference is to last_, so the next run changes what it shows; copy the result to keep
    // it.
    return last_ = run("zoltsimu", arguments);
}

std::string project::messages() const {
    // The warnings that say why there is no copy of the fuse map.
    static constexpr std::string_view copy_reasons[] = {"2070", "2200", "2290"};
    return message_numbers(copy_reasons);
}

std::string project::all_messages() const {
    return message_numbers({});
}

std::string project::message_numbers(std::span<const std::string_view> left_out) const {
    std::string numbers;
    for (const auto line : files::split_lines(last_.out)) {
        const auto words = support::split_words(line);
        if (words.size() < 3 || words[0] != "|>" || words[1] == "NOTE")
            continue;
        // Drops the letter ahead of the number, so S2060 gives 2060. Repeated numbers stay, in the
        // order of the output.
        const auto number = words[2].substr(1);
        if (std::ranges::find(left_out, number) == left_out.end())
            numbers.append(numbers.empty() ? "" : " ").append(number);
    }
    return numbers;
}

std::map<std::string, std::string> project::rows(const std::string& listing) const {
    std::map<std::string, std::string> found;
    const auto text = read(listing);
    bool on_page = false;
    for (const auto line : files::split_lines(text)) {
        const auto words = support::split_words(line);
        // A row is a name and one unbroken word of levels, which leaves out the marker line and
        // the clash reports between pages. Rows of one name, such as several GND pins, are joined
        // as well.
        if (on_page && words.size() == 2 && words[1].find_first_not_of("HLXZ?P") == std::string::npos)
            found[std::string(words[0])] += words[1];
        on_page = line.starts_with("Page") || (on_page && line != "\f");
    }
    return found;
}

void expect_scenarios(const std::vector<scenario>& scenarios) {
    for (const auto& each : scenarios) {
        SCOPED_TRACE(each.name);
        project here;
        for (const auto& [name, text] : each.files)
            here.write(name, text);
        // A failed compilation is reported, and the remaining scenarios still run.
        EXPECT_NO_THROW(here.compile(each.source));
        const auto result = here.simulate(each.arguments);
        EXPECT_EQ(here.messages(), each.messages) << result.output() << (here.has("d.HST") ? here.read("d.HST") : "");
        EXPECT_EQ(result.status == 1, result.says("|> ERROR"));
        for (const auto& [name, values] : each.rows)
            EXPECT_EQ(here.rows()[name], values) << name;
    }
}

} // namespace zolt::test
