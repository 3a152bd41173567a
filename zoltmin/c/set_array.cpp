/*
 * Keeps the sets end to end in one vector and their flags in a second, whose length is the number
 * of sets. The two must change together. Whatever adds sets goes through `claim_room`, which
 * applies the size guard, and whatever removes them goes through `truncate`, which does not give
 * room back.
 */
#include "zoltmin/c/set_array.hpp"

#include <functional>

namespace zolt::engine {

namespace {

constexpr std::int64_t guard_bytes = 65536;
constexpr int growth_step = 10;

} // namespace

set_array::set_array(int bits, std::int64_t capacity) : bits_(bits), stride_(words_for(bits)) {
    // Comes before the reservations, so that too large a request throws before memory is taken for
    // it.
    claim_room(capacity);
    words_.reserve(capacity * stride_);
    flags_.reserve(capacity);
}

void set_array::claim_room(std::int64_t capacity) {
    // A set of 40 elements is charged 3 + 2 short words, or 10 bytes: room for 6553 sets passes at
    // 65530, and 6554 would throw.
    const std::int64_t bytes = capacity * words_per_set(bits_) * (short_word_bits / 8);
    if (bytes >= guard_bytes)
        throw cover_too_large(bytes);
    capacity_ = capacity;
}

std::optional<int> set_array::index_of(set_view set) const {
    // `std::less` orders pointers into unrelated arrays too, which the built-in comparison does
    // not promise.
    const std::less<const word*> before;
    if (before(set.data(), words_.data()) || !before(set.data(), words_.data() + words_.size()))
        return std::nullopt;
    return static_cast<int>(set.data() - words_.data()) / stride_;
}

void set_array::add(set_view set, cube_flags flags) {
    assert(set.word_count() == stride_ && !index_of(set));
    // The guard sees room, not sets. At 10 bytes a set and starting from 0, the 6551st set asks
    // for room for 6560, or 65600 bytes, and throws.
    if (size() >= capacity_)
        claim_room(capacity_ + growth_step);
    for (int i = 0; i < stride_; ++i)
        words_.push_back(set[i]);
    flags_.push_back(flags);
}

void set_array::append(const set_array& other) {
    assert(&other != this);
    if (other.bits_ != bits_)
        throw width_mismatch();
    // Claims the exact sum, which can be less than the capacity held before.
    claim_room(size() + other.size());
    words_.insert(words_.end(), other.words_.begin(), other.words_.end());
    flags_.insert(flags_.end(), other.flags_.begin(), other.flags_.end());
}

void set_array::replace(int index, set_view set) {
    assert(index >= 0 && index < size() && set.word_count() == stride_);
    for (int i = 0; i < stride_; ++i)
        words_[static_cast<std::size_t>(index) * stride_ + i] = set[i];
}

void set_array::swap_sets(int first, int second) {
    // A real copy, since a view would change with the first `replace`.
    const bit_set saved((*this)[first]);
    replace(first, (*this)[second]);
    replace(second, saved);
    std::swap(flags_[first], flags_[second]);
}

void set_array::remove_unordered(int index) {
    copy_set(size() - 1, index);
    truncate(size() - 1);
}

void set_array::keep_only(const std::vector<bool>& kept) {
    assert(kept.size() == flags_.size());
    int count = 0;
    // The target never lies beyond the source, so no set is overwritten before it has been read.
    for (int i = 0; i < size(); ++i)
        if (kept[i])
            copy_set(i, count++);
    truncate(count);
}

void set_array::copy_set(int from, int to) {
    replace(to, (*this)[from]);
    flags_[to] = flags_[from];
}

void set_array::truncate(int count) {
    words_.resize(static_cast<std::size_t>(count) * stride_);
    flags_.resize(count);
}

set_array set_array_join(set_array first, const set_array& second) {
    first.append(second);
    return first;
}

std::vector<int> set_array_column_counts(const set_array& family) {
    std::vector<int> counts(family.bits_per_set());
    for (const set_view set : family)
        set_add_to_counts(set, counts);
    return counts;
}

} // namespace zolt::engine
