// A fixed set of the seeds that `prove` runs at length.
#include "tests/chain/trial.hpp"

#include <gmock/gmock.h>

namespace zolt::chain {
namespace {

#ifdef ZOLT_SANITIZE
constexpr unsigned seeds_in_a_batch = 25;
#else
constexpr unsigned seeds_in_a_batch = 250;
#endif

class random_designs : public testing::TestWithParam<unsigned> {};

TEST_P(random_designs, do_what_the_reference_does_and_so_does_their_converted_source) {
    const test::workspace folder;
    int checked = 0;
    int open = 0;
    for (unsigned i = 1; i <= seeds_in_a_batch; ++i) {
        const unsigned seed = GetParam() * seeds_in_a_batch + i;
        const trial tried(seed);
        const auto failure = tried.failure();
        ASSERT_FALSE(failure) << "seed " << seed << "\n" << *failure;
        checked += tried.stimulus.checked;
        open += tried.stimulus.open;
    }
    EXPECT_GT(checked, 3 * open) << "a reference that is sure of little proves little";
}

INSTANTIATE_TEST_SUITE_P(batch, random_designs, testing::Range(0U, 4U));

int occurrences(const std::string& text, const std::string& part) {
    int found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

/// After the chain, by way of a PLA file, and from the sources that the earlier and the final tree convert to: a
/// conversion that lost a check would pass without it.
TEST(spoiled_check, clashes_wherever_it_stands_in_every_simulation) {
    const test::workspace folder;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const int checked = trial(seed).stimulus.checked;
        if (checked == 0)
            continue;
        const auto failure = trial(seed, dice(seed).below(checked)).failure().value_or("");
        EXPECT_EQ(occurrences(failure, "\n$ zoltsimu"), 4) << "seed " << seed;
        EXPECT_EQ(occurrences(failure, "Check clash 1,"), 4) << "seed " << seed << "\n" << failure;
    }
}

} // namespace
} // namespace zolt::chain
