/*
 * Numbers variables in the order of their first use, so that an index in the table is also a field
 * in a cube. Terms are turned back into trees through the same numbering. Entries are appended and
 * not moved, so cubes made earlier keep their meaning as the table grows.
 */
#include "expander/variables.hpp"

#include <algorithm>

namespace zolt::expander {
namespace {

using tree::token;

constexpr std::pair<token, token> opposite_relations[] = {
    {token::equals, token::not_equal}, {token::less, token::greater_equal}, {token::greater, token::less_equal}};

// A comparison keeps its operands and changes its operator, so a < b becomes a >= b; anything else
// is wrapped in a not.
tree::node negated(tree::node variable) {
    for (const auto& [one, other] : opposite_relations) {
        if (variable.token == one || variable.token == other) {
            variable.token = variable.token == one ? other : one;
            return variable;
        }
    }
    return make_node(token::not_op, std::move(variable));
}

} // namespace

std::size_t variable_table::position(const tree::node& variable) {
    if (const auto known = find(variable))
        return *known;
    // Checked after the search, so a known variable is still found when the table is full.
    if (variables_.size() == cube::width)
        throw too_many_variables();
    variables_.push_back(variable);
    return variables_.size() - 1;
}

std::optional<std::size_t> variable_table::find(const tree::node& variable) const {
    const auto found = std::ranges::find(variables_, variable);
    if (found == variables_.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - variables_.begin());
}

tree::node variable_table::expression(const cover& terms) const {
    std::vector<tree::node> products;
    products.reserve(terms.size());
    for (const cube term : terms)
        products.push_back(product(term));
    return sum_of(std::move(products));
}

tree::node variable_table::product(cube term) const {
    std::vector<tree::node> literals;
    literals.reserve(variables_.size());
    // Fields that hold no level add no literal.
    for (std::size_t i = 0; i < variables_.size(); ++i)
        if (is_level(term[i]))
            literals.push_back(term[i] == field::high ? variables_[i] : negated(variables_[i]));
    return product_of(std::move(literals));
}

} // namespace zolt::expander
