/*
 * Lays the variables out one after another and precomputes their masks. The part count is checked
 * while the members are initialised, before the masks that depend on it are built.
 */
#include "zoltmin/c/cube_layout.hpp"

#include "zoltmin/c/errors.hpp"

#include <cstdlib>

namespace zolt::engine {

namespace {

constexpr word even_bits = 0x5555'5555'5555'5555;

int checked_part_count(int num_binary_vars, const std::vector<int>& multivalued_sizes) {
    // Summing in 64 bits keeps extreme sizes from overflowing before the check.
    std::int64_t parts = 2 * std::int64_t{num_binary_vars};
    for (const std::int64_t size : multivalued_sizes)
        parts += std::abs(size);
    // The number of sizes is bounded as well, since sizes of 0 add no parts.
    if (num_binary_vars < 0 || parts > cube_layout::max_parts || multivalued_sizes.size() > cube_layout::max_parts)
        throw engine_failure("cube size is silly, error in .i/.o or .mv");
    return static_cast<int>(parts);
}

} // namespace

cube_layout::cube_layout(int num_binary_vars, const std::vector<int>& multivalued_sizes)
    : num_binary_vars_(num_binary_vars), part_count_(checked_part_count(num_binary_vars, multivalued_sizes)),
      full_cube_(bit_set::full(part_count_)), binary_vars_mask_(bit_set::range(part_count_, 0, 2 * num_binary_vars)) {
    int first = 0;
    const auto add_variable = [&](int size) {
        const int end = first + size;
        // The end word is rounded up: with 64-bit words, parts 62 to 65 give words 0 to 2, the end
        // excluded.
        vars_.push_back({first, size, first / word_bits, (end + word_bits - 1) / word_bits,
                         bit_set::range(part_count_, first, end)});
        first = end;
    };
    vars_.reserve(num_binary_vars + multivalued_sizes.size());
    for (int i = 0; i < num_binary_vars; ++i)
        add_variable(2);
    for (const int size : multivalued_sizes)
        add_variable(std::abs(size));

    // 33 binary variables fill 66 bits and need two words. The mask drops parts of later variables
    // that share the last word.
    for (int i = 0; i * word_bits < 2 * num_binary_vars; ++i)
        zero_parts_.push_back(binary_vars_mask_[i] & even_bits);
}

std::vector<int> cube_layout::multivalued_sizes() const {
    std::vector<int> sizes;
    for (const variable& each : multivalued_vars())
        sizes.push_back(each.part_count);
    return sizes;
}

} // namespace zolt::engine
