/*
 * Takes statement nodes apart into nested items, appends finished statements with the marks they
 * need, and converts targets between node, parts and text. Reading is mutually recursive:
 * equation_items starts a list, append_items fills it, and item_of calls equation_items again for
 * nested bodies. One minimize_state passes by reference through it all, so statements must be
 * visited in file order.
 */
#include "lib/tree/equations.hpp"

#include "lib/tree/indices.hpp"

namespace zolt::tree {
namespace {

std::vector<case_branch> case_branches(std::vector<node> alternatives, minimize_state& state) {
    std::vector<case_branch> branches;
    // Labels and bodies alternate, so four nodes give two branches, with labels at 0 and 2.
    // Comparing i + 1 keeps the body's index in range, also for an empty list.
    for (std::size_t i = 0; i + 1 < alternatives.size(); i += 2)
        branches.push_back(
            {std::move(alternatives[i]), equation_items(std::move(alternatives[i + 1].children), state)});
    return branches;
}

equation_item item_of(node statement, minimize_state& state) {
    auto& parts = statement.children;
    // The flag is copied before nested parts are walked: a mark inside an IF body leaves the IF's
    // own flag alone but holds for what follows.
    equation_item item{.token = statement.token, .minimize = state.on, .subject = std::move(parts.at(0))};
    if (is_assignment(item.token))
        item.expression = std::move(parts.at(1));
    else if (item.token == token::case_statement)
        item.branches = case_branches(std::move(parts.at(1).children), state);
    else
        item.body = equation_items(std::move(parts.at(1).children), state);
    if (item.token == token::if_statement && parts.size() > 2)
        item.else_body = equation_items(std::move(parts[2].children), state);
    return item;
}

void append_items(std::vector<node> statements, minimize_state& state, std::vector<equation_item>& items) {
    for (auto& statement : statements) {
        if (is_minimize_mark(statement.token))
            state.on = statement.token == token::minimize_on;
        else if (statement.token == token::statement_group)
            append_items(std::move(statement.children), state, items);
        else
            items.push_back(item_of(std::move(statement), state));
    }
}

} // namespace

std::vector<equation_item> equation_items(std::vector<node> items, minimize_state& state) {
    std::vector<equation_item> result;
    result.reserve(items.size());
    append_items(std::move(items), state, result);
    return result;
}

void append_equation(section& equations, node statement, bool minimize, minimize_state& state) {
    // Starting from on, statements wanting on, off, off, on get a mark before the second and the
    // fourth only.
    if (minimize != state.on)
        equations.items.push_back(leaf(minimize ? token::minimize_on : token::minimize_off));
    state.on = minimize;
    equations.items.push_back(std::move(statement));
}

equation_target target_of(const node& target) {
    equation_target result;
    const node* part = &target;
    // Descends through first children to the name. Two inversions cancel out, and of two suffixes
    // the inner one wins.
    for (;; part = &part->children.at(0)) {
        if (part->token == token::not_op)
            result.inverted = !result.inverted;
        else if (is_target_suffix(part->token))
            result.suffix = part->token;
        else
            break;
    }
    result.signal = signal_name(*part);
    return result;
}

node target_node(const equation_target& target) {
    node result = name_node(target.signal);
    if (target.suffix != token::none)
        result = make_node(target.suffix, std::move(result));
    if (target.inverted)
        result = make_node(token::not_op, std::move(result));
    return result;
}

std::string target_text(const equation_target& target) {
    auto text = (target.inverted ? "/" : "") + target.signal;
    const auto keyword = keyword_of(target.suffix);
    if (!keyword.empty() && !keyword.starts_with('.')) // SETF is a statement too, and listed without its dot
        text += '.';
    return text += keyword;
}

} // namespace zolt::tree
