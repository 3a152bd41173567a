// pairs FIRST LAST   builds the designs of a range of seeds without and with zoltbpp -PAIR, lists those that check
//                    otherwise where a pair is made, and counts the pairs
// pairs SEED         does it for one in the current folder, leaves the files of the run with -PAIR there, and prints
//                    the pairs made and, where the runs differ, what was said
#include "tests/chain/pairing_comparison.hpp"
#include "tests/chain/seed_words.hpp"

#include <algorithm>
#include <iostream>
#include <map>

namespace zolt::chain {
namespace {

struct tally {
    int designs = 0;
    int with_pairs = 0;
    long pairs = 0;
    int passing_controls_on = 0;
    long refusals = 0;
    int failures = 0;
};

long count_lines(const std::string& text) {
    return std::ranges::count(text, '\n');
}

int compare_range(unsigned first, unsigned last, std::ostream& console) {
    const test::workspace folder;
    std::map<std::string, tally> devices;
    for (unsigned seed = first; seed <= last; ++seed) {
        pairing_comparison tried(seed);
        tried.run();
        auto& counts = devices[tried.device];
        ++counts.designs;
        const auto made = tried.pairs_made();
        counts.with_pairs += made.empty() ? 0 : 1;
        counts.pairs += std::ssize(made);
        counts.passing_controls_on += !made.empty() && tried.passes_controls_on() ? 1 : 0;
        counts.refusals += count_lines(tried.paired.refusals);
        if (tried.failure()) {
            ++counts.failures;
            console << "seed " << seed << " checks otherwise with -PAIR: " << tried.device << ", "
                    << tried.source.size() << " characters" << std::endl;
        }
    }
    tally total;
    for (const auto& [device, counts] : devices) {
        console << device << ": " << counts.designs << " designs, " << counts.with_pairs << " with " << counts.pairs
                << " pairs made, " << counts.passing_controls_on << " of them passing a control on, " << counts.refusals
                << " pairs refused for the pin's polarity; " << counts.failures << " check otherwise\n";
        total.designs += counts.designs;
        total.with_pairs += counts.with_pairs;
        total.pairs += counts.pairs;
        total.passing_controls_on += counts.passing_controls_on;
        total.refusals += counts.refusals;
        total.failures += counts.failures;
    }
    console << "all: " << total.designs << " designs, " << total.with_pairs << " with " << total.pairs
            << " pairs made, " << total.passing_controls_on << " of them passing a control on, " << total.refusals
            << " pairs refused for the pin's polarity; " << total.failures << " check otherwise\n";
    return total.failures == 0 ? support::exit_success : support::exit_failure;
}

int compare(const support::arguments& words, std::ostream& console) {
    test::use_build_as_installation();
    const auto seeds = read_seed_words(words, "pairs", console);
    if (!seeds)
        return support::exit_failure;
    if (!seeds->single)
        return compare_range(seeds->first, seeds->last, console);
    pairing_comparison tried(seeds->first);
    tried.run();
    for (const auto& pair : tried.pairs_made())
        console << "paired " << pair << "\n";
    const auto failure = tried.failure();
    console << failure.value_or("checks alike\n");
    return failure ? support::exit_failure : support::exit_success;
}

} // namespace
} // namespace zolt::chain

int main(int argc, char** argv) {
    return zolt::support::program_main(argc, argv, zolt::chain::compare);
}
