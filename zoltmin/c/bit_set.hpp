// Sets of small integers, packed into machine words. Every object of the engine is one: a cube is a set of parts.
//
// `bit_set` owns its words and `set_view` looks at those of a `bit_set` or of a family, as `std::string_view` does.
// The operands of an operation have the same width, and the bits above the last element are always 0.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <compare>
#include <cstdint>
#include <vector>

namespace zolt::engine {

using word = std::uint64_t;
inline constexpr int word_bits = 64;

constexpr int words_for(int bits) {
    return std::max(1, (bits + word_bits - 1) / word_bits);
}

class set_view {
public:
    set_view(const word* words, int word_count) : words_(words), word_count_(word_count) {}

    const word* data() const { return words_; }
    int word_count() const { return word_count_; }
    word operator[](int index) const { return words_[index]; }

    bool has(int element) const { return (words_[element / word_bits] >> (element % word_bits) & 1) != 0; }

private:
    const word* words_;
    int word_count_;
};

class bit_set {
public:
    /// An empty set with room for the elements below `bits`.
    explicit bit_set(int bits) : word_count_(words_for(bits)) {
        if (is_wide())
            wide_.resize(word_count_);
    }
    explicit bit_set(set_view other) : bit_set(other.word_count() * word_bits) {
        word* words = data();
        for (int i = 0; i < word_count_; ++i)
            words[i] = other[i];
    }

    /// The elements from `first` up to but not including `end`.
    static bit_set range(int bits, int first, int end) {
        bit_set result(bits);
        for (int element = first; element < end; ++element)
            result.insert(element);
        return result;
    }
    static bit_set full(int bits) { return range(bits, 0, bits); }

    operator set_view() const { return {data(), word_count_}; }

    word* data() { return is_wide() ? wide_.data() : narrow_.data(); }
    const word* data() const { return is_wide() ? wide_.data() : narrow_.data(); }
    word& operator[](int index) { return data()[index]; }
    word operator[](int index) const { return data()[index]; }

    bool has(int element) const { return set_view(*this).has(element); }
    void insert(int element) { data()[element / word_bits] |= word{1} << (element % word_bits); }
    void erase(int element) { data()[element / word_bits] &= ~(word{1} << (element % word_bits)); }
    void toggle(int element) { data()[element / word_bits] ^= word{1} << (element % word_bits); }

    bit_set& operator&=(set_view other) {
        return combine(other, [](word a, word b) { return a & b; });
    }
    bit_set& operator|=(set_view other) {
        return combine(other, [](word a, word b) { return a | b; });
    }
    bit_set& operator^=(set_view other) {
        return combine(other, [](word a, word b) { return a ^ b; });
    }
    bit_set& operator-=(set_view other) {
        return combine(other, [](word a, word b) { return a & ~b; });
    }

private:
    /// Room for the widest equation, 64 inputs and an output, without a visit to the heap.
    static constexpr int narrow_words = 3;

    bool is_wide() const { return word_count_ > narrow_words; }

    template <class Operation>
    bit_set& combine(set_view other, Operation operation) {
        assert(other.word_count() == word_count_);
        word* words = data();
        for (int i = 0; i < word_count_; ++i)
            words[i] = operation(words[i], other[i]);
        return *this;
    }

    int word_count_;
    std::array<word, narrow_words> narrow_{};
    std::vector<word> wide_;
};

inline bit_set operator&(set_view a, set_view b) {
    bit_set result(a);
    result &= b;
    return result;
}
inline bit_set operator|(set_view a, set_view b) {
    bit_set result(a);
    result |= b;
    return result;
}
inline bit_set operator^(set_view a, set_view b) {
    bit_set result(a);
    result ^= b;
    return result;
}
/// The elements of `a` that are not in `b`.
inline bit_set operator-(set_view a, set_view b) {
    bit_set result(a);
    result -= b;
    return result;
}

/// `a` inside the mask and `b` outside it.
inline bit_set set_blend(set_view a, set_view b, set_view mask) {
    return (a & mask) | (b - mask);
}

/// Orders sets as unsigned numbers, with the highest element as the top bit.
inline std::strong_ordering operator<=>(set_view a, set_view b) {
    for (int i = a.word_count() - 1; i >= 0; --i)
        if (a[i] != b[i])
            return a[i] <=> b[i];
    return std::strong_ordering::equal;
}
inline bool operator==(set_view a, set_view b) {
    return std::is_eq(a <=> b);
}

inline bool setp_no_overlap(set_view a, set_view b) {
    for (int i = 0; i < a.word_count(); ++i)
        if ((a[i] & b[i]) != 0)
            return false;
    return true;
}

/// Whether every element of `a` is in `b`.
inline bool setp_subset(set_view a, set_view b) {
    for (int i = 0; i < a.word_count(); ++i)
        if ((a[i] & ~b[i]) != 0)
            return false;
    return true;
}

inline bool setp_is_empty(set_view a) {
    return setp_no_overlap(a, a);
}

inline int set_count_common(set_view a, set_view b) {
    int count = 0;
    for (int i = 0; i < a.word_count(); ++i)
        count += std::popcount(a[i] & b[i]);
    return count;
}

inline int set_count(set_view a) {
    return set_count_common(a, a);
}

/// Calls `visit` with each element, in ascending order.
template <class Visit>
void for_each_element(set_view set, Visit visit) {
    for (int i = 0; i < set.word_count(); ++i)
        for (word rest = set[i]; rest != 0; rest &= rest - 1)
            visit(i * word_bits + std::countr_zero(rest));
}

inline void set_add_to_counts(set_view set, std::vector<int>& counts, int weight = 1) {
    for_each_element(set, [&](int element) { counts[element] += weight; });
}

} // namespace zolt::engine
