// prove FIRST LAST   tries the designs of a range of seeds, and lists those that fail with the length of each source
// prove SEED         tries one in the current folder, and leaves its files there
//
// A fault that shows at all shows in some small design of a long run, so begin with the shortest that is listed.
#include "tests/chain/seed_words.hpp"
#include "tests/chain/trial.hpp"

#include <iostream>

namespace zolt::chain {
namespace {

int prove_range(unsigned first, unsigned last, std::ostream& console) {
    const test::workspace folder;
    long checked = 0;
    long open = 0;
    int failures = 0;
    for (unsigned seed = first; seed <= last; ++seed) {
        const trial tried(seed);
        checked += tried.stimulus.checked;
        open += tried.stimulus.open;
        if (tried.failure()) {
            ++failures;
            console << "seed " << seed << " fails: " << tried.source.size() - tried.stimulus.statements.size()
                    << " characters" << std::endl;
        }
    }
    console << failures << " failed; " << checked << " values checked, " << open << " left to the tools\n";
    return failures == 0 ? support::exit_success : support::exit_failure;
}

int prove(const support::arguments& words, std::ostream& console) {
    test::use_build_as_installation();
    const auto seeds = read_seed_words(words, "prove", console);
    if (!seeds)
        return support::exit_failure;
    if (!seeds->single)
        return prove_range(seeds->first, seeds->last, console);
    const auto failure = trial(seeds->first).failure();
    console << failure.value_or("passed\n");
    return failure ? support::exit_failure : support::exit_success;
}

} // namespace
} // namespace zolt::chain

int main(int argc, char** argv) {
    return zolt::support::program_main(argc, argv, zolt::chain::prove);
}
