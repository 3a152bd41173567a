/*
 * Builds the head of a FOR statement as a tree node, and holds the loop's variable in the set of
 * active ones for as long as an `open_loop` lives.
 */
#include "compiler/loops.hpp"

namespace zolt::compiler {

tree::node loop_head(const syntax_node& loop, expressions& operands, context& shared) {
    const auto& range = loop[0];
    auto variable = tree::identifier(shared.names.legal_name(range[0]));
    return tree::make_node(token::registered, std::move(variable),
                           tree::node{token::to, {}, operands.values(range.from(1))});
}

open_loop::open_loop(const syntax_node& loop, loop_variables& active, diagnostics& log)
    : variable_(loop[0][0]), active_(active), is_new_(active.insert(variable_.text).second) {
    if (!is_new_)
        log.error(message::loop_variable_in_use, variable_.at, variable_.text);
}

open_loop::~open_loop() {
    // A rejected inner loop must leave the name in place, because it belongs to the outer one.
    if (is_new_)
        active_.erase(variable_.text);
}

} // namespace zolt::compiler
