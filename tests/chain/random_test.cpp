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

TEST(spoiled_check, clashes_wherever_it_stands) {
    const test::workspace folder;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const int checked = trial(seed).stimulus.checked;
        if (checked == 0)
            continue;
        const auto failure = trial(seed, dice(seed).below(checked)).failure();
        EXPECT_THAT(failure.value_or(""), testing::HasSubstr("Check clash 1,")) << "seed " << seed;
    }
}

} // namespace
} // namespace zolt::chain
