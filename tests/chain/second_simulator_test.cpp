// A fixed set of the seeds that `second_opinion` runs at length.
#include "tests/chain/second_simulator.hpp"

#include <gmock/gmock.h>

namespace zolt::chain {
namespace {

#ifdef ZOLT_SANITIZE
constexpr unsigned seeds_in_a_batch = 10;
#else
constexpr unsigned seeds_in_a_batch = 100;
#endif

class second_simulator : public testing::TestWithParam<unsigned> {};

TEST_P(second_simulator, agrees_on_every_signal_after_every_step) {
    const test::workspace folder;
    int clocks = 0;
    for (unsigned i = 1; i <= seeds_in_a_batch; ++i) {
        const unsigned seed = GetParam() * seeds_in_a_batch + i;
        const second_opinion tried(seed);
        const auto failure = tried.failure(folder);
        ASSERT_FALSE(failure) << "seed " << seed << "\n" << *failure;
        clocks += tried.clocks;
    }
    EXPECT_GT(clocks, 5 * static_cast<int>(seeds_in_a_batch)) << "a stimulus that hardly clocks proves little";
}

INSTANTIATE_TEST_SUITE_P(batch, second_simulator, testing::Range(0U, 4U));

/// A comparison that could not fail would prove nothing: one value of Icarus Verilog's turned over is one clash.
TEST(spoiled_value, clashes_once) {
    const test::workspace folder;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        const second_opinion tried(seed);
        const auto failure = tried.failure(folder, static_cast<int>(seed * 7)).value_or("");
        EXPECT_THAT(failure, testing::HasSubstr("Check clash 1,")) << "seed " << seed;
        EXPECT_THAT(failure, testing::Not(testing::HasSubstr("Check clash 2,"))) << "seed " << seed;
    }
}

} // namespace
} // namespace zolt::chain
