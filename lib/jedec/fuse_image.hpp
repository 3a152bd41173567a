// The fuses of one device, packed as the JEDEC format numbers them: fuse n is bit n mod 8 of byte n / 8.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace zolt::jedec {

class fuse_image {
public:
    explicit fuse_image(std::size_t size = 0, bool value = false);

    std::size_t size() const { return size_; }

    bool operator[](std::size_t fuse) const {
        assert(fuse < size_);
        return (bytes_[fuse / 8] >> fuse % 8 & 1) != 0;
    }

    void set(std::size_t fuse, bool value) {
        assert(fuse < size_);
        const unsigned bit = 1U << fuse % 8;
        auto& byte = bytes_[fuse / 8];
        byte = static_cast<std::uint8_t>(value ? byte | bit : byte & ~bit);
    }

    void fill(bool value);

    /// The bits of the last byte that are no fuses are 0.
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    bool operator==(const fuse_image&) const = default;

private:
    std::size_t size_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace zolt::jedec
