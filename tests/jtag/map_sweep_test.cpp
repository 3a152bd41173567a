// zoltpro programs the fuses that zoltjed reads of a map, or refuses the map: a sample of the sweep of damaged maps.
#include "tests/jtag/map_sweep.hpp"

#include <gmock/gmock.h>

namespace zolt::test {
namespace {

/// A fixed sample; build/tests/jtag/map_sweep makes every map.
TEST(map_sweep, zoltpro_programs_only_what_zoltjed_reads) {
    constexpr std::size_t stride = 41;
    const auto figures = sweep_maps(example_fuse_maps(), stride, 7);
    EXPECT_GT(figures.programmed, 10U);
    EXPECT_GT(figures.refused_by_zoltjed, 10U);
    EXPECT_THAT(figures.disagreements, testing::IsEmpty());
}

} // namespace
} // namespace zolt::test
