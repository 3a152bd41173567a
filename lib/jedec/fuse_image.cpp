/*
 * Packs the fuses and sets them all at once, keeping the spare bits of the last byte zero.
 */
#include "lib/jedec/fuse_image.hpp"

#include <algorithm>

namespace zolt::jedec {

fuse_image::fuse_image(std::size_t size, bool value) : size_(size), bytes_((size + 7) / 8) {
    fill(value);
}

void fuse_image::fill(bool value) {
    std::ranges::fill(bytes_, value ? 0xFF : 0);
    // For 10 fuses the mask is (1 << 2) - 1 = 3; the defaulted comparison would otherwise see
    // spare bits.
    if (size_ % 8 != 0)
        bytes_.back() &= static_cast<std::uint8_t>((1U << size_ % 8) - 1);
}

} // namespace zolt::jedec
