#include "lib/device/architecture.hpp"

#include <algorithm>

namespace zolt::device {
namespace {

using enum part;

// clang-format off
//                        pins  I/O  inputs  GND  VCC  test
constexpr package pins44 {  44,  32,      6,   4,   2,    0};
constexpr package pins68 {  68,  48,      8,   8,   4,    0};
constexpr package pins84 {  84,  64,      6,   8,   6,    0};
constexpr package pins100{ 100,  64,      6,  16,   8,    6};
constexpr package pins144{ 144,  96,      6,  20,  16,    6};
constexpr package pins208{ 208, 128,     14,  32,  24,    6};

constexpr architecture architectures[] = {
//                             blocks cells clocks  matrix       cell fuses enable  array   low    user  hold
//   device   file     package                                   even  odd  rows    fuses   power  code  time
    {zolt510, zolt510, pins44,   2,    16,   2,    {22,  5, 3},   8,    8,   4,      6504},
    {zolt511, zolt511, pins44,   2,    16,   4,    {26,  8, 3},   9,    9,   4,      7724,   32},
    {zolt520, zolt520, pins68,   4,    12,   4,    {26, 16, 4},   9,    9,   4,     12080},
    {zolt521, zolt520, pins68,   4,    12,   4,    {26, 16, 4},   9,    9,   4,     12080,   48},
    {zolt530, zolt530, pins84,   4,    16,   4,    {26, 16, 4},   9,    9,   4,     15552},
    {zolt531, zolt530, pins84,   4,    16,   4,    {26, 16, 4},   9,    9,   4,     15552,   64},
    {zolt610, zolt610, pins44,   4,    16,   2,    {22, 12, 4},   8,    8,   2,     12832},
    {zolt611, zolt611, pins44,   4,    16,   4,    {26, 12, 4},   9,    7,   2,     15072,   64},
    {zolt615, zolt615, pins44,   4,    16,   2,    {22, 12, 4},   7,    3,   0,     11936},
    {zolt616, zolt616, pins44,   4,    16,   2,    {22, 12, 4},   8,    8,   2,     12832},
    {zolt620, zolt620, pins68,   8,    12,   4,    {26, 16, 4},   9,    7,   2,     23232},
    {zolt621, zolt620, pins68,   8,    12,   4,    {26, 16, 4},   9,    7,   2,     23232,   96},
    {zolt631, zolt631, pins84,   8,    16,   4,    {32, 16, 4},   9,    7,   2,     36864,  128},
    {zolt755, zolt755, pins144,  6,    16,   4,    {33, 18, 0},  14,   14,   0,     43740,    0,   32},
    {zolt799, zolt799, pins144,  6,    16,   4,    {33, 18, 0},  14,   14,   0,     43740,    0,   32},
    {zolt835, zolt835, pins84,   8,    16,   4,    {33, 18, 0},  14,   14,   0,     54096},
    {zolt845, zolt845, pins100,  8,    16,   4,    {33, 18, 0},  14,   14,   0,     54096,    0,   32,   true},
    {zolt846, zolt845, pins100,  8,    16,   4,    {33, 18, 0},  14,   14,   0,     54096,  128,   32,   true},
    {zolt865, zolt865, pins208, 16,    16,   4,    {34, 36, 0},  14,   14,   0,    121152,    0,   32,   true, 6348},
    {zolt899, zolt899, pins84,   8,    16,   4,    {33, 18, 0},  14,   14,   0,     54096},
};
// clang-format on

} // namespace

const architecture* find_architecture(part id) {
    const auto* found = std::ranges::find(architectures, id, &architecture::id);
    return found == std::end(architectures) ? nullptr : found;
}

} // namespace zolt::device
