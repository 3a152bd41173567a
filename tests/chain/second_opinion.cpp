// second_opinion FIRST LAST   runs the designs of a range of seeds in zoltsimu and in Icarus Verilog, lists those on
//                             which they disagree, and counts designs, steps and clocks
// second_opinion SEED         runs one, and prints what was said when they disagree
#include "tests/chain/second_simulator.hpp"
#include "tests/chain/seed_words.hpp"

#include <iostream>

namespace zolt::chain {
namespace {

int compare_range(unsigned first, unsigned last, std::ostream& console) {
    const test::workspace folder;
    long steps = 0;
    long clocks = 0;
    int disagreements = 0;
    for (unsigned seed = first; seed <= last; ++seed) {
        const second_opinion tried(seed);
        steps += std::ssize(tried.stimulus.steps);
        clocks += tried.clocks;
        if (tried.failure(folder)) {
            ++disagreements;
            console << "seed " << seed << " disagrees: " << tried.source.size() << " characters" << std::endl;
        }
    }
    console << last - first + 1 << " designs, " << steps << " steps, " << clocks << " of them clocks; " << disagreements
            << " disagree\n";
    return disagreements == 0 ? support::exit_success : support::exit_failure;
}

int compare(const support::arguments& words, std::ostream& console) {
    test::use_build_as_installation();
    const auto seeds = read_seed_words(words, "second_opinion", console);
    if (!seeds)
        return support::exit_failure;
    if (!seeds->single)
        return compare_range(seeds->first, seeds->last, console);
    const test::workspace folder;
    const auto failure = second_opinion(seeds->first).failure(folder);
    console << failure.value_or("agreed\n");
    return failure ? support::exit_failure : support::exit_success;
}

} // namespace
} // namespace zolt::chain

int main(int argc, char** argv) {
    return zolt::support::program_main(argc, argv, zolt::chain::compare);
}
