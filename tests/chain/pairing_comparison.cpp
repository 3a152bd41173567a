#include "tests/chain/pairing_comparison.hpp"

#include "lib/files/input.hpp"
#include "lib/files/output.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/signal_table.hpp"
#include "tests/chain/generator.hpp"
#include "tests/chain/source_text.hpp"
#include "tests/chain/trial.hpp"

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

namespace zolt::chain {
namespace {

/// The lines of a text that hold `part`.
std::string lines_with(const std::string& text, std::string_view part) {
    std::istringstream lines(text);
    std::string found;
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos)
            found += line + "\n";
    return found;
}

/// "step 12: N", a line for each clash. The console tells the step of each, and the history its signal. What the
/// history says was expected and seen is what a paired node holds, which may be the complement of the signal.
std::string clashes_of(const std::string& console, const std::string& history) {
    static const std::regex at_step(R"(Check clash (\d+), at step (\d+)\.)");
    static const std::regex of_signal(R"(Check clash +(\d+):(\S+))");
    std::map<std::string, std::string> steps;
    for (std::sregex_iterator each(console.begin(), console.end(), at_step), end; each != end; ++each)
        steps[each->str(1)] = each->str(2);
    std::string clashes;
    for (std::sregex_iterator each(history.begin(), history.end(), of_signal), end; each != end; ++each)
        clashes += "step " + steps[each->str(1)] + ": " + each->str(2) + "\n";
    return clashes;
}

std::string pairs_of_tree() {
    std::string pairs;
    const auto finished = tree::read_design(std::string(tree::default_tree_name));
    const tree::signal_table signals(finished.top());
    for (const auto& entry : signals.entries())
        if (!entry.pair.empty())
            pairs += entry.name + ">" + entry.pair + "\n";
    return pairs;
}

chain_run run_chain(const std::string& source, const test::chain_options& options) {
    files::write_file("trial.zbs", source);
    test::tool_chain chain(options);
    chain_run made;
    made.built = chain.build("trial.zbs");
    if (made.built) {
        made.pairs = pairs_of_tree();
        chain.simulate();
        made.built = chain.last_run().status != support::exit_failure;
    }
    if (const auto history = files::read_text_file("trial.HST"); made.built && history)
        made.clashes = clashes_of(chain.last_run().out, *history);
    made.passed = lines_with(chain.transcript(), "from its partner");
    made.refusals = lines_with(chain.transcript(), " P632 ");
    made.transcript = chain.transcript();
    return made;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::ranges::sort(lines);
    return lines;
}

std::vector<std::string> only_in(const std::string& some, const std::string& others) {
    std::vector<std::string> found;
    std::ranges::set_difference(lines_of(some), lines_of(others), std::back_inserter(found));
    return found;
}

} // namespace

pairing_comparison::pairing_comparison(unsigned seed) {
    dice random(seed);
    auto subject = random_design(random);
    // -ah, -al and -ao may turn a register round, a node without a partner silently and one with a partner together
    // with its pin, so under them a node's level at power-up is the tools' choice, paired or not.
    subject.polarity_mode = polarity::as_written;
    device = subject.device;
    options = design_options(subject);
    const auto stimulus = random_stimulus(subject, random, {}, checked_signals::all);
    source = source_text(subject, stimulus.statements, random);
}

void pairing_comparison::run() {
    alone = run_chain(source, options);
    auto with_pairs = options;
    with_pairs.post_processor.push_back("-PAIR");
    paired = run_chain(source, with_pairs);
}

std::vector<std::string> pairing_comparison::pairs_made() const {
    return only_in(paired.pairs, alone.pairs);
}

bool pairing_comparison::passes_controls_on() const {
    return !only_in(paired.passed, alone.passed).empty();
}

std::optional<std::string> pairing_comparison::failure() const {
    if (!alone.built || (paired.built && (pairs_made().empty() || passes_controls_on())))
        return std::nullopt;
    if (paired.built && paired.clashes == alone.clashes)
        return std::nullopt;
    return source + "\nwithout -PAIR:\n" + alone.clashes + "\nwith -PAIR:\n" + paired.clashes + "\n" +
           alone.transcript + paired.transcript;
}

} // namespace zolt::chain
