// Register contents. They are kept in shift order throughout: element 0 is the first bit to go into a register and the
// first to come out, which makes it the least significant. Files and reports that write the most significant bit first
// turn it round as they read or write.
#pragma once

#include <cstdint>
#include <vector>

namespace zolt::jtag {

using bits = std::vector<bool>;

/// Bits beyond the 32nd are 0.
inline bits bits_of(std::uint32_t value, std::size_t count) {
    bits result(count);
    for (std::size_t i = 0; i < count && value != 0; ++i, value >>= 1)
        result[i] = (value & 1) != 0;
    return result;
}

/// The number that `count` bits from `first` on spell, the first the least significant. Missing bits are 0.
inline unsigned value_of(const bits& source, std::size_t first, std::size_t count) {
    unsigned value = 0;
    for (std::size_t i = 0; i < count && first + i < source.size(); ++i)
        value |= static_cast<unsigned>(source[first + i]) << i;
    return value;
}

/// All 0 but for the bit that is shifted last, and so comes to rest next to TDI.
inline bits last_bit_set(std::size_t count) {
    bits result(count);
    result.back() = true;
    return result;
}

inline bits reversed(const bits& source) {
    return {source.rbegin(), source.rend()};
}

/// What a register should hold. Only the bits whose mask bit is 1 count.
struct expected_bits {
    bits value;
    bits mask;

    bool matches(const bits& read) const {
        for (std::size_t i = 0; i < value.size(); ++i)
            if (mask[i] && value[i] != read[i])
                return false;
        return true;
    }
};

} // namespace zolt::jtag
