// The encoder and the evaluator, which the other tests trust.

#include "tests/disasm/every_device.hpp"
#include "tests/support/fuse_map/encoder.hpp"
#include "tests/support/fuse_map/evaluator.hpp"
#include "tests/support/fuse_map/random_design.hpp"

namespace zolt::test {
namespace {

using Encoder = device_test;
INSTANTIATE_TEST_SUITE_P(, Encoder, every_device(), device_label);

TEST_P(Encoder, FieldsTileTheArrayExactlyOnce) {
    EXPECT_NO_THROW(encode({.device = GetParam()}));
    // An empty design and one that uses everything are the two extremes, and encode must accept
    // both.
    EXPECT_NO_THROW(encode(random_design(GetParam(), 1, {.percent_used = 100})));
}

TEST_P(Encoder, AnEncodedCounterCounts) {
    const chip_layout chip(GetParam());
    const auto& block = chip.blocks.back();
    const auto &low = block.pins[0], &high = block.pins[1];
    const int q0 = block.cells[low.home_cell].node;
    const int q1 = block.cells[high.home_cell].node;
    // The enable comes from the first block and the counter sits in the last, so the signal has to
    // reach another block on devices with more than one.
    const int enable = chip.blocks.front().pins.back().pin;
    placed_design design{.device = GetParam()};
    // The low bit takes its own inverse at each clock. The high bit toggles when the low one is 1,
    // so the pair runs 0, 1, 2, 3 and back to 0.
    design.cells[q0] = {.kind = storage::d, .sum = {{!node(q0)}}};
    design.cells[q1] = {.kind = storage::t, .sum = {{node(q0)}}};
    design.outputs[low.pin] = {.node = q0};
    design.outputs[high.pin] = {.node = q1, .enable = product{!pin(enable)}};

    fuse_evaluator counter(GetParam(), encode(design));
    // At count 2 the low output is 0 and the high one is 2 / 2 % 2 = 1. The clock goes up and down
    // once per round, which must count as one step.
    for (int count = 0; count < 6; ++count) {
        EXPECT_EQ(counter.output(low.pin), count % 2 == 1);
        EXPECT_EQ(counter.output(high.pin), count / 2 % 2 == 1);
        for (const bool level : {true, false}) {
            counter.drive(chip.clock_pins.front(), level);
            ASSERT_TRUE(counter.settle());
        }
    }
    // The high output is enabled while this pin is low, so it now has no value. The enable pin is
    // an input and has none either.
    counter.drive(enable, true);
    counter.settle();
    EXPECT_EQ(counter.output(high.pin), std::nullopt);
    EXPECT_EQ(counter.output(enable), std::nullopt);
}

} // namespace
} // namespace zolt::test
