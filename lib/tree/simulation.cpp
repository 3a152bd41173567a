/*
 * Adds the ELSE nodes to a copy of the items, at every depth.
 */
#include "lib/tree/simulation.hpp"

namespace zolt::tree {
namespace {

void mark_else_parts(std::vector<node>& statements) {
    for (auto& statement : statements) {
        auto& parts = statement.children;
        // Inserting before the last part gives condition, THEN part, ELSE node, ELSE part.
        if (statement.token == token::if_statement && parts.size() == 3)
            parts.insert(parts.end() - 1, leaf(token::else_keyword));
        mark_else_parts(parts);
    }
}

} // namespace

std::vector<node> simulation_statements(std::vector<node> items) {
    mark_else_parts(items);
    return items;
}

} // namespace zolt::tree
