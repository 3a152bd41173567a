// The eight-bit Gray-code counter that some devices offer as a hard macro.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zolt::simulator {

struct gray_counter {
    static constexpr std::string_view macro_name = "GRAYCTR_8";
    static constexpr std::size_t bits = 8;

    std::uint8_t code = 0;
    std::uint8_t preset = 0;
    std::vector<int> outputs; ///< signals, from bit 0 up

    /// Changes the one bit that leads to the next code: bit 0 when an even number of bits is set, else the bit above
    /// the lowest one that is set. After the last code, which is the top bit alone, comes 0.
    void count() {
        constexpr unsigned top_bit = 1U << (bits - 1);
        const unsigned lowest_set = code & -code;
        code ^= std::popcount(code) % 2 == 0 ? 1 : std::min(2 * lowest_set, top_bit);
    }
};

} // namespace zolt::simulator
