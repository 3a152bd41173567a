// A family of sets of one width, stored in one flat array of words. A family of cubes is a cover.
//
// The complement of a cover can be exponentially larger than the cover, and the size guard here is the only thing
// that stops it. A family is charged for the room it asks for, at two bytes for every 16 elements of a set and four
// more for the set, and `cover_too_large` is thrown at 64 KB. The measure does not depend on the real storage, so
// which equations get minimised is the same on every machine.
#pragma once

#include "zoltmin/c/bit_set.hpp"
#include "zoltmin/c/errors.hpp"

#include <optional>
#include <vector>

namespace zolt::engine {

/// What one step of the minimisation has learnt about a cube and tells a later one.
struct cube_flags {
    bool prime = false;
    bool nonessential = false;  ///< EXPAND could have grown it into another prime
    bool rel_essential = false; ///< it has a point that the rest of its cover does not cover
};

class set_array {
public:
    class iterator {
    public:
        iterator(const word* position, int stride) : position_(position), stride_(stride) {}

        set_view operator*() const { return {position_, stride_}; }
        iterator& operator++() {
            position_ += stride_;
            return *this;
        }
        bool operator==(const iterator&) const = default;

    private:
        const word* position_;
        int stride_;
    };

    /// An empty family of sets over `bits` elements, with room for `capacity` of them. It grows as sets are added.
    explicit set_array(int bits, std::int64_t capacity = 0);

    int bits_per_set() const { return bits_; }
    int size() const { return static_cast<int>(flags_.size()); }
    bool empty() const { return flags_.empty(); }

    /// Views last until the family is next added to or shortened.
    set_view operator[](int index) const {
        assert(index >= 0 && index < size());
        return {words_.data() + static_cast<std::size_t>(index) * stride_, stride_};
    }
    iterator begin() const { return {words_.data(), stride_}; }
    iterator end() const { return {words_.data() + words_.size(), stride_}; }

    cube_flags flags(int index) const { return flags_[index]; }
    cube_flags& flags(int index) { return flags_[index]; }

    /// Where `set` lies in this family, if it is a view of one of its sets. Equal contents do not count.
    std::optional<int> index_of(set_view set) const;

    /// `set` must not be a view into this family.
    void add(set_view set, cube_flags flags = {});
    void append(const set_array& other);

    /// Changes a set where it lies, so that views of it see the change. Its flags stay.
    void replace(int index, set_view set);
    void swap_sets(int first, int second);

    /// Moves the last set into the gap.
    void remove_unordered(int index);

    /// Keeps, in their order, the sets whose entry is true.
    void keep_only(const std::vector<bool>& kept);

    /// The same sets in the same order, whatever their flags.
    bool operator==(const set_array& other) const { return bits_ == other.bits_ && words_ == other.words_; }

private:
    void claim_room(std::int64_t capacity);
    void copy_set(int from, int to);
    void truncate(int count);

    int bits_;
    int stride_;
    std::int64_t capacity_ = 0;
    std::vector<word> words_;
    std::vector<cube_flags> flags_;
};

using cover = set_array;

/// The words of 16 bits that a set takes, in the guard's measure and in files.
inline constexpr int short_word_bits = 16;
constexpr int short_words_for(int bits) {
    return std::max(1, (bits + short_word_bits - 1) / short_word_bits);
}

/// What the guard charges for one set, in words of 16 bits.
constexpr int words_per_set(int bits) {
    return short_words_for(bits) + 2;
}

/// The sets of `first`, then those of `second`.
set_array set_array_join(set_array first, const set_array& second);

/// For each element, the number of sets that hold it.
std::vector<int> set_array_column_counts(const set_array& family);

} // namespace zolt::engine
