// What the fields of a product term stand for, and the way back from terms to expressions.
#pragma once

#include "expander/cover.hpp"
#include "lib/tree/node.hpp"

#include <optional>

namespace zolt::expander {

class too_many_variables : public std::runtime_error {
public:
    too_many_variables() : std::runtime_error("too many variables") {}
};

/// A variable is a signal, or in a simulation condition also a comparison. Its place in the table is its field.
class variable_table {
public:
    /// Appends a variable that is new. Throws `too_many_variables` when a cube has no field left for it.
    std::size_t position(const tree::node& variable);
    std::optional<std::size_t> find(const tree::node& variable) const;

    cube literal(const tree::node& variable, field level) { return cube().with(position(variable), level); }

    /// GND for the empty sum, and VCC for a term without literals.
    tree::node expression(const cover& terms) const;

private:
    tree::node product(cube term) const;

    std::vector<tree::node> variables_;
};

} // namespace zolt::expander
