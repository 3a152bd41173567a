// One word of 32 two-bit fields serves as a product term, as a state's code and as a set of output values. A field has
// one bit for each value that it admits, so AND, containment and equality of whole terms are single word operations.
#pragma once

#include <cassert>
#include <compare>
#include <cstddef>
#include <cstdint>

namespace zolt::expander {

enum class field : std::uint8_t {
    none, ///< admits no value; a term with such a field is never true
    low,
    high,
    open, ///< admits both: the variable is absent, or the bit is not given
};

constexpr bool is_level(field value) {
    return value == field::low || value == field::high;
}

/// The other level.
constexpr field opposite(field level) {
    assert(is_level(level));
    return level == field::low ? field::high : field::low;
}

class cube {
public:
    static constexpr std::size_t width = 32;

    /// Every field is open: as a term, always true.
    constexpr cube() = default;

    constexpr field operator[](std::size_t position) const {
        return static_cast<field>(bits_ >> shift(position) & field_mask);
    }

    constexpr void set(std::size_t position, field value) {
        bits_ = (bits_ & ~(field_mask << shift(position))) | static_cast<std::uint64_t>(value) << shift(position);
    }

    [[nodiscard]] constexpr cube with(std::size_t position, field value) const {
        cube changed = *this;
        changed.set(position, value);
        return changed;
    }

    /// The fields that admit no value, as one bit each at twice their position.
    constexpr std::uint64_t conflicts() const { return ~(bits_ | bits_ >> 1) & low_bits; }
    /// Likewise, the fields that are not open.
    constexpr std::uint64_t tested_fields() const { return ~(bits_ & bits_ >> 1) & low_bits; }

    /// With the fields of such a set made open.
    [[nodiscard]] constexpr cube without(std::uint64_t fields) const { return cube(bits_ | fields | fields << 1); }

    constexpr bool is_void() const { return conflicts() != 0; }
    constexpr bool is_universal() const { return tested_fields() == 0; }
    constexpr bool implies(cube other) const { return (bits_ & other.bits_) == bits_; }

    friend constexpr cube operator&(cube a, cube b) { return cube(a.bits_ & b.bits_); }
    /// The smallest cube that contains both.
    friend constexpr cube operator|(cube a, cube b) { return cube(a.bits_ | b.bits_); }
    friend constexpr auto operator<=>(const cube&, const cube&) = default;

private:
    static constexpr std::uint64_t field_mask = 3;
    static constexpr std::uint64_t low_bits = 0x5555'5555'5555'5555;

    constexpr explicit cube(std::uint64_t bits) : bits_(bits) {}

    static constexpr std::size_t shift(std::size_t position) {
        assert(position < width);
        return 2 * position;
    }

    std::uint64_t bits_ = ~std::uint64_t{0};
};

} // namespace zolt::expander
