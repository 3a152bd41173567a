// Sums of products. Nothing here minimises: sums are only tidied pair by pair, to keep them from growing needlessly
// on their way to the minimiser.
#pragma once

#include "expander/cube.hpp"

#include <stdexcept>
#include <vector>

namespace zolt::expander {

/// The sum of its terms, none of which is void. The empty sum is false.
using cover = std::vector<cube>;

/// A sum is a tree as deep as it has terms, so a design tree could not hold a much longer one.
constexpr std::size_t most_terms = 32'000;

/// Any operation that makes a sum may throw this.
class too_many_terms : public std::runtime_error {
public:
    too_many_terms() : std::runtime_error("too many product terms") {}
};

/// Drops the terms of one operand that lie inside a term of the other, and widens those that a neighbour completes.
cover sop_or(const cover& a, cover b);
cover sop_and(const cover& a, const cover& b);
cover sop_xor(const cover& a, const cover& b);
cover sop_xnor(const cover& a, const cover& b);
cover sop_not(const cover& terms);

// These leave their results untidied:

void append(cover& sum, const cover& more);
/// What is left of a sum within one term.
cover restricted(const cover& terms, cube within);

bool intersect(const cover& a, const cover& b);

} // namespace zolt::expander
