#include "lib/tree/shapes.hpp"

#include <algorithm>
#include <span>

namespace zolt::tree {
namespace {

std::size_t operands_needed(token kind) {
    switch (kind) {
    case token::xor_op:
    case token::xnor_op:
    case token::or_op:
    case token::and_op:
    case token::branch:
    case token::default_arrow:
    case token::to:
    case token::comma:
    case token::range:
    case token::case_statement:
    case token::if_statement:
    case token::while_statement: return 2;
    case token::not_op:
    case token::minus:
    case token::percent:
    case token::caret:
    case token::open_brace:
    case token::outf:
    case token::nclkf:
    case token::for_statement: return 1;
    default: break;
    }
    if (is_assignment(kind) || is_relation(kind))
        return 2;
    return is_radix(kind) || is_target_suffix(kind);
}

bool is_loop_head(const node& head) {
    return head.token == token::registered && head.children.size() >= 2 && head.children[1].token == token::to;
}

bool is_equation_statement(const node& statement);

bool is_equation_group(const node& group) {
    return group.token == token::statement_group && std::ranges::all_of(group.children, is_equation_statement);
}

bool are_alternatives(const node& list) {
    for (std::size_t i = 1; i < list.children.size(); i += 2)
        if (!is_equation_group(list.children[i]))
            return false;
    return list.token == token::statement_group && list.children.size() % 2 == 0;
}

bool is_equation_statement(const node& statement) {
    const std::span parts(statement.children);
    switch (statement.token) {
    case token::statement_group: return is_equation_group(statement);
    case token::case_statement: return parts.size() == 2 && are_alternatives(parts[1]);
    case token::for_statement: return parts.size() == 2 && is_loop_head(parts[0]) && is_equation_group(parts[1]);
    case token::if_statement: return parts.size() <= 3 && std::ranges::all_of(parts.subspan(1), is_equation_group);
    default: return is_minimize_mark(statement.token) || (is_assignment(statement.token) && parts.size() == 2);
    }
}

bool is_simulation_statement(const node& statement) {
    const std::span parts(statement.children);
    const auto are_statements = [](std::span<const node> list) {
        return std::ranges::all_of(list, is_simulation_statement);
    };
    switch (statement.token) {
    case token::statement_group: return are_statements(parts);
    case token::if_statement:
    case token::while_statement:
    case token::for_statement:
        return parts.size() >= 2 && parts.size() <= (statement.token == token::if_statement ? 3 : 2) &&
               (statement.token != token::for_statement || is_loop_head(parts[0])) && has_its_operands(parts[0]) &&
               are_statements(parts.subspan(1));
    case token::setf: return std::ranges::all_of(parts, has_its_operands); // as a statement it may stand alone
    default: return has_its_operands(statement);
    }
}

/// The parts of a list of branches that have no "->".
std::size_t defaults_in(const node& part) {
    if (part.token != token::or_op && part.token != token::default_arrow)
        return part.token != token::branch;
    std::size_t count = 0;
    for (const auto& child : part.children)
        count += defaults_in(child);
    return count;
}

/// Of a transition or an output. A state's code and a condition are expressions, in which '+' is a sum.
bool has_several_defaults(const node& item) {
    if (!is_assignment(item.token))
        return false;
    const auto subject = item.children[0].token;
    const bool has_branches = item.token != token::equals || subject == token::outf || subject == token::start_up;
    return has_branches && defaults_in(item.children[1]) > 1;
}

bool only_conditions_follow_their_heading(const std::vector<node>& items) {
    const auto heading = std::ranges::find(items, token::conditions, &node::token);
    return std::all_of(heading, items.end(),
                       [](const node& item) { return item.token == token::conditions || item.token == token::equals; });
}

} // namespace

bool has_its_operands(const node& expression) {
    return expression.children.size() >= operands_needed(expression.token) &&
           std::ranges::all_of(expression.children, has_its_operands);
}

bool is_well_formed(const section& part) {
    if (!part.heading.empty() && part.kind != token::state)
        return false;
    if (part.kind == token::simulation)
        return std::ranges::all_of(part.items, is_simulation_statement);
    if (!std::ranges::all_of(part.items, has_its_operands) || !std::ranges::all_of(part.heading, has_its_operands))
        return false;
    if (part.kind == token::state)
        return only_conditions_follow_their_heading(part.items) &&
               std::ranges::none_of(part.items, has_several_defaults);
    return std::ranges::all_of(part.items, is_equation_statement);
}

} // namespace zolt::tree
