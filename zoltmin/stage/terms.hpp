// Sums of products. A term speaks of the positions of an input table, which says what signal stands at each, so it is
// two machine words however many signals the design has.
#pragma once

#include "zoltmin/c/cube_layout.hpp"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace zolt::minimiser {

using engine::literal;

constexpr int max_inputs = 64;

/// One bit for each position in each word. A new term has no literal, and so is the constant 1.
struct product_term {
    std::uint64_t allows_zero = ~std::uint64_t{0};
    std::uint64_t allows_one = ~std::uint64_t{0};

    literal at(int position) const {
        return static_cast<literal>((allows_zero >> position & 1) | (allows_one >> position & 1) << 1);
    }
    /// This term times a literal.
    product_term times(int position, literal value) const;

    /// The positions that have a literal.
    std::uint64_t support() const { return ~(allows_zero & allows_one); }
    /// The positions that have both literals, as in A * /A.
    std::uint64_t conflicts() const { return ~(allows_zero | allows_one); }
    product_term without(std::uint64_t positions) const { return {allows_zero | positions, allows_one | positions}; }

    bool is_one() const { return support() == 0; }
    bool is_void() const { return conflicts() != 0; }
    bool implies(product_term other) const { return (*this & other) == *this; }

    friend product_term operator&(product_term a, product_term b) {
        return {a.allows_zero & b.allows_zero, a.allows_one & b.allows_one};
    }
    friend bool operator==(product_term, product_term) = default;
};

/// The sum of its terms; an empty one is the constant 0.
using term_list = std::vector<product_term>;

term_list constant_terms(bool value);
bool is_one(const term_list& terms);
bool is_constant(const term_list& terms);
bool are_disjoint(const term_list& a, const term_list& b);

/// The product terms that a device spends on a list: even the constant 0 takes one.
int term_count(const term_list& terms);

/// An equation would read more than `max_inputs` signals.
struct too_many_inputs : std::runtime_error {
    too_many_inputs() : std::runtime_error("too many inputs") {}
};

/// Signal numbers, in the order in which an equation first reads them.
class input_table {
public:
    /// Appends the signal when it is new. Throws `too_many_inputs`.
    int position_of(int signal);

    int signal_at(int position) const { return signals_[position]; }
    int size() const { return static_cast<int>(signals_.size()); }

    friend bool operator==(const input_table&, const input_table&) = default;

private:
    std::vector<int> signals_;
};

struct sum_of_products {
    input_table inputs;
    term_list terms;

    friend bool operator==(const sum_of_products&, const sum_of_products&) = default;
};

/// A signal or its complement, as a sum of one term over `inputs`.
term_list literal_terms(input_table& inputs, int signal, bool true_literal);

/// The same terms over another table, which gains the signals that they read.
term_list rebuild_terms(const term_list& terms, const input_table& from, input_table& to);

} // namespace zolt::minimiser
