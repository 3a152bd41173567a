// How the variables of a problem map onto the bits of a cube.
//
// A variable has one part for each value it can take, and a cube holds the parts of the values it allows. The binary
// variables come first, two parts each: variable i has part 2i for the value 0 and part 2i+1 for the value 1, so that
// 32 of them are tested at once in a word. The multiple-valued variables follow. The last of these is the output
// variable, whose part j says that the cube drives output j.
#pragma once

#include "zoltmin/c/bit_set.hpp"

#include <span>
#include <vector>

namespace zolt::engine {

struct variable {
    int first_part;
    int part_count;
    int first_word;
    int end_word; ///< one past the last word that holds a part of it
    bit_set mask;

    int end_part() const { return first_part + part_count; }
};

class cube_layout {
public:
    static constexpr int max_parts = 16368;

    /// `cube_layout(inputs, {outputs})` is the usual one. A negative size counts by its magnitude. Throws
    /// `engine_failure` for a negative number of binary variables or more than `max_parts` parts.
    cube_layout(int num_binary_vars, const std::vector<int>& multivalued_sizes);

    int part_count() const { return part_count_; }
    int num_vars() const { return static_cast<int>(vars_.size()); }
    int num_binary_vars() const { return num_binary_vars_; }
    int num_multivalued_vars() const { return num_vars() - num_binary_vars_; }

    const variable& var(int index) const { return vars_[index]; }
    std::span<const variable> vars() const { return vars_; }
    std::span<const variable> multivalued_vars() const { return vars().subspan(num_binary_vars_); }
    /// The multiple-valued variables other than the output variable.
    std::span<const variable> symbolic_vars() const {
        return multivalued_vars().first(std::max(0, num_multivalued_vars() - 1));
    }
    std::vector<int> multivalued_sizes() const;

    bool has_outputs() const { return num_multivalued_vars() > 0; }
    int output_count() const { return has_outputs() ? outputs().part_count : 0; }
    int output_part(int output) const { return outputs().first_part + output; }
    const variable& outputs() const {
        assert(has_outputs());
        return vars_.back();
    }

    const bit_set& full_cube() const { return full_cube_; }
    bit_set empty_cube() const { return bit_set(part_count_); }
    const bit_set& binary_vars_mask() const { return binary_vars_mask_; }
    bit_set mv_vars_mask() const { return full_cube_ - binary_vars_mask_; }

    /// The value-0 part of every binary variable, cut off after the last word that holds one.
    set_view zero_parts() const { return {zero_parts_.data(), static_cast<int>(zero_parts_.size())}; }

private:
    int num_binary_vars_;
    int part_count_;
    bit_set full_cube_;
    bit_set binary_vars_mask_;
    std::vector<word> zero_parts_;
    std::vector<variable> vars_;
};

/// The two parts of a binary variable as a number.
enum class literal : unsigned {
    none = 0, ///< no value is allowed, so the cube is empty
    zero = 1,
    one = 2,
    any = 3,
};

inline literal literal_of(set_view cube, int binary_var) {
    const int part = 2 * binary_var;
    return static_cast<literal>(cube[part / word_bits] >> (part % word_bits) & static_cast<word>(literal::any));
}

inline void set_literal(bit_set& cube, int binary_var, literal value) {
    const int part = 2 * binary_var;
    word& bits = cube[part / word_bits];
    bits &= ~(static_cast<word>(literal::any) << (part % word_bits));
    bits |= static_cast<word>(value) << (part % word_bits);
}

} // namespace zolt::engine
