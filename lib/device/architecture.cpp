// The one table of the family: for each device what its description in data/devices/ cannot say, because it is how
// the silicon works. A device of the family is a row here and a description there, and tests/lib/device holds the two
// to each other.

#include "lib/device/architecture.hpp"

#include <algorithm>

namespace zolt::device {
namespace {

// clang-format off
//                        pins  I/O  inputs  GND  VCC  test
constexpr package pins44 {  44,  32,      6,   4,   2,    0};
constexpr package pins68 {  68,  48,      8,   8,   4,    0};
constexpr package pins84 {  84,  64,      6,   8,   6,    0};
constexpr package pins100{ 100,  64,      6,  16,   8,    6};
constexpr package pins144{ 144,  96,      6,  20,  16,    6};
constexpr package pins208{ 208, 128,     14,  32,  24,    6};

// The configuration fuses of a macrocell.
constexpr cell_offsets cell_510{.type{0, 1}, .clock{3},    .steering{4, 5}, .enable{6, 7}, .polarity = 2};
constexpr cell_offsets cell_5xx{.type{2, 3}, .clock{4, 8}, .steering{0, 1}, .enable{6, 7}, .polarity = 5};
constexpr cell_offsets cell_610{.type{2, 3}, .clock{4},    .steering{0, 1}, .enable{6, 7}, .polarity = 5,
                                .input_clock{4}};
constexpr cell_offsets cell_6xx{.type{0, 1}, .clock{3, 8}, .steering{4, 5}, .enable{6, 7}, .polarity = 2,
                                .input_clock{3, 6}};
constexpr cell_offsets cell_615{.type{0, 1}, .clock{2, 3}, .steering{5, 4},                .polarity = 6,
                                .input_clock{1, 2}, .input_latch = 0};
constexpr cell_offsets cell_7xx{.type{7, 8}, .clock{4, 5}, .steering{2, 3},                .polarity = 1,
                                .term_use = 0, .cluster_mode = 9, .swap = 6, .output_route = 10, .input_switch = 13};
// The high bit of an input cell's clock is the last fuse of the even macrocell, just before the odd one.
constexpr cell_offsets cell_8xx{.type{7, 8}, .clock{4, 5}, .steering{2, 3},                .polarity = 1,
                                .input_clock{13, -1}, .input_latch = 12,
                                .term_use = 0, .cluster_mode = 9, .swap = 6, .output_route = 10, .input_switch = 10};

constexpr bool own_clocks = true;
constexpr bool upper_clocks_global = true;

// The 616, 799 and 899 are numbers that only the model knows: they have no code, and so no description.
constexpr architecture table[] = {
//  {code, device}      file       package  blocks cells clocks matrix    cell fuses enable  array   low   user  hold
//                                                                        even  odd  rows    fuses   power code  time  block extra
//    product-term array: rows reset preset first size step     cells  terms of a cell  own clock terms  upper clocks
    {{221, zolt(510)}, zolt(510), pins44,   2,    16,   2,    {22,  5, 3},   8,    8,   4,      6504,    0,    0, false,   0,
        {70,  2, 67, 3, 4,  8}, cell_510, 12},
    {{238, zolt(511)}, zolt(511), pins44,   2,    16,   4,    {26,  8, 3},   9,    9,   4,      7724,   32,    0, false,   0,
        {70,  2, 67, 3, 4,  8}, cell_5xx, 12},
    {{229, zolt(520)}, zolt(520), pins68,   4,    12,   4,    {26, 16, 4},   9,    9,   4,     12080,    0,    0, false,   0,
        {54, 52, 53, 2, 4,  8}, cell_5xx, 12},
    {{243, zolt(521)}, zolt(520), pins68,   4,    12,   4,    {26, 16, 4},   9,    9,   4,     12080,   48,    0, false,   0,
        {54, 52, 53, 2, 4,  8}, cell_5xx, 12},
    {{227, zolt(530)}, zolt(530), pins84,   4,    16,   4,    {26, 16, 4},   9,    9,   4,     15552,    0,    0, false,   0,
        {70, 68, 69, 2, 4,  8}, cell_5xx, 12},
    {{239, zolt(531)}, zolt(530), pins84,   4,    16,   4,    {26, 16, 4},   9,    9,   4,     15552,   64,    0, false,   0,
        {70, 68, 69, 2, 4,  8}, cell_5xx, 12},
    {{222, zolt(610)}, zolt(610), pins44,   4,    16,   2,    {22, 12, 4},   8,    8,   2,     12832,    0,    0, false,   0,
        {68, 66, 67, 2, 4,  8}, cell_610, 16},
    {{240, zolt(611)}, zolt(611), pins44,   4,    16,   4,    {26, 12, 4},   9,    7,   2,     15072,   64,    0, false,   0,
        {68, 66, 67, 2, 4,  8}, cell_6xx, 16},
    {{231, zolt(615)}, zolt(615), pins44,   4,    16,   2,    {22, 12, 4},   7,    3,   0,     11936,    0,    0, false,   0,
        {64,  2,  3, 4, 4,  8}, cell_615, 12, own_clocks},
    {{  0, zolt(616)}, zolt(616), pins44,   4,    16,   2,    {22, 12, 4},   8,    8,   2,     12832,    0,    0, false,   0,
        {}, {}, 16},
    {{230, zolt(620)}, zolt(620), pins68,   8,    12,   4,    {26, 16, 4},   9,    7,   2,     23232,    0,    0, false,   0,
        {52, 50, 51, 2, 4,  8}, cell_6xx, 16},
    {{244, zolt(621)}, zolt(620), pins68,   8,    12,   4,    {26, 16, 4},   9,    7,   2,     23232,   96,    0, false,   0,
        {52, 50, 51, 2, 4,  8}, cell_6xx, 16},
    {{241, zolt(631)}, zolt(631), pins84,   8,    16,   4,    {32, 16, 4},   9,    7,   2,     36864,  128,    0, false,   0,
        {68, 66, 67, 2, 4,  8}, cell_6xx, 16},
    {{236, zolt(755)}, zolt(755), pins144,  6,    16,   4,    {33, 18, 0},  14,   14,   0,     43740,    0,   32, false,   0,
        {98, 96, 97, 1, 5, 12}, cell_7xx, 20, own_clocks},
    {{  0, zolt(799)}, zolt(799), pins144,  6,    16,   4,    {33, 18, 0},  14,   14,   0,     43740,    0,   32, false,   0,
        {98, 96, 97, 1, 5, 12}, cell_7xx, 20},
    {{232, zolt(835)}, zolt(835), pins84,   8,    16,   4,    {33, 18, 0},  14,   14,   0,     54096,    0,    0, false,   0,
        {90, 88, 89, 1, 5, 11}, cell_8xx, 20, own_clocks},
    {{234, zolt(845)}, zolt(845), pins100,  8,    16,   4,    {33, 18, 0},  14,   14,   0,     54096,    0,   32,  true,   0,
        {90, 88, 89, 1, 5, 11}, cell_8xx, 20, own_clocks},
    {{242, zolt(846)}, zolt(845), pins100,  8,    16,   4,    {33, 18, 0},  14,   14,   0,     54096,  128,   32,  true,   0,
        {90, 88, 89, 1, 5, 11}, cell_8xx, 20, own_clocks},
    {{233, zolt(865)}, zolt(865), pins208, 16,    16,   4,    {34, 36, 0},  14,   14,   0,    121152,    0,   32,  true, 6348,
        {90, 88, 89, 1, 5, 11}, cell_8xx, 20, own_clocks, upper_clocks_global},
    {{  0, zolt(899)}, zolt(899), pins84,   8,    16,   4,    {33, 18, 0},  14,   14,   0,     54096,    0,    0, false,   0,
        {90, 88, 89, 1, 5, 11}, cell_8xx, 20},
};
// clang-format on

} // namespace

const architecture* find_architecture(part id) {
    const auto* found = std::ranges::find(table, id, &architecture::id);
    return found == std::end(table) ? nullptr : found;
}

std::span<const architecture> architectures() {
    return table;
}

} // namespace zolt::device
