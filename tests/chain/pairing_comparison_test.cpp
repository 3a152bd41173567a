// A sample of the seeds that `pairs` runs at length.
#include "tests/chain/pairing_comparison.hpp"

#include <gmock/gmock.h>

namespace zolt::chain {
namespace {

#ifdef ZOLT_SANITIZE
constexpr unsigned seeds_in_a_batch = 10;
#else
constexpr unsigned seeds_in_a_batch = 100;
#endif

class found_pairs : public testing::TestWithParam<unsigned> {};

TEST_P(found_pairs, check_as_their_partners_do_alone) {
    const test::workspace folder;
    int compared = 0;
    for (unsigned i = 1; i <= seeds_in_a_batch; ++i) {
        // Keeps the batches apart: with 100 seeds each, parameter 0 tries 1 to 100 and parameter 1
        // tries 101 to 200.
        const unsigned seed = GetParam() * seeds_in_a_batch + i;
        pairing_comparison tried(seed);
        tried.run();
        const auto failure = tried.failure();
        ASSERT_FALSE(failure) << "seed " << seed << "\n" << *failure;
        // Seeds without a new pair, or with a control passed on, get by without their clashes
        // being weighed, so they don't count.
        compared += !tried.pairs_made().empty() && !tried.passes_controls_on() ? 1 : 0;
    }
    // Integer division makes this at least 6 of 100 seeds, or 1 of 10 under the sanitizer.
    EXPECT_GT(compared, static_cast<int>(seeds_in_a_batch / 20))
        << "a sample in which few pairs are made proves little";
}

INSTANTIATE_TEST_SUITE_P(batch, found_pairs, testing::Range(0U, 2U));

} // namespace
} // namespace zolt::chain
