#include "lib/tree/shapes.hpp"

#include <algorithm>
#include <limits>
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

/// Whether a node stands in the index below a name, where the operators are arithmetic.
enum class standing { outside_index, in_index };

/// The operators of logic and of comparison, the bounds of a range and the suffixes of a target take no more
/// operands than they need: a line more under one is a duplicated line, or one moved up or down a level, and a stage
/// that reads only the first would change the logic. Under a name, in its index, '/' divides and '-' subtracts.
std::size_t operands_allowed(token kind, standing where) {
    switch (kind) {
    case token::xor_op:
    case token::xnor_op:
    case token::or_op:
    case token::and_op:
    case token::to:
    case token::range: return 2;
    case token::not_op: return where == standing::in_index ? 2 : 1;
    default: break;
    }
    if (is_target_suffix(kind) && kind != token::setf) // SETF is also the statement of any number of names
        return 1;
    if (is_relation(kind) || kind == token::latched || kind == token::shift_assignment) // ":=" also heads a FOR
        return 2;
    return std::numeric_limits<std::size_t>::max();
}

/// Whether a name's text already holds its index, as `Q[3]` does: no index may stand below it then.
bool is_element(const node& name) {
    return name.token == token::identifier && name.text.ends_with(']');
}

/// What is read: the members of a GROUP or the arguments of a MACREF, an item of an EQUATIONS or STATE section, or a
/// statement of a SIMULATION section. In a section a name has one index at most; only outside a SIMULATION section,
/// as a CASE label, may a range stand under no name.
enum class place { part, section, simulation };

bool operands_fit(const node& expression, standing level, place where) {
    const auto count = expression.children.size();
    if (count < operands_needed(expression.token) || count > operands_allowed(expression.token, level))
        return false;
    if ((expression.token == token::range && level != standing::in_index && where == place::simulation) ||
        (is_element(expression) && count > 0) ||
        (expression.token == token::identifier && count > 1 && where != place::part))
        return false;
    const auto below =
        level == standing::in_index || expression.token == token::identifier ? standing::in_index : level;
    return std::ranges::all_of(expression.children,
                               [&](const node& operand) { return operands_fit(operand, below, where); });
}

/// In a SIMULATION section a range stands only in an index: one under no name was moved a level.
bool is_simulation_operand(const node& operand) {
    return operands_fit(operand, standing::outside_index, place::simulation);
}

bool is_section_item(const node& item) {
    return operands_fit(item, standing::outside_index, place::section);
}

bool is_loop_head(const node& head) {
    return head.token == token::registered && head.children.size() >= 2 && head.children[1].token == token::to;
}

bool is_equation_statement(const node& statement);

/// A BEGIN group stands only as the body of an IF, a FOR or a CASE's alternative, where the language puts it: one that
/// is an item, or stands right in another, had its level changed, and would be written back as no source.
bool is_equation_item(const node& statement) {
    return statement.token != token::statement_group && is_equation_statement(statement);
}

bool is_equation_group(const node& group) {
    return group.token == token::statement_group && std::ranges::all_of(group.children, is_equation_item);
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

/// What the compiler writes as a statement of a SIMULATION section. A name or a number there is an operand that was
/// moved up a level, and would be written back as source that runs it into the next statement.
bool is_simulation_keyword(token kind) {
    constexpr token statements[] = {token::check,          token::checkq,       token::testf,    token::clockf,
                                    token::for_statement,  token::if_statement, token::prldf,    token::preload,
                                    token::setf,           token::trace_off,    token::trace_on, token::while_statement,
                                    token::statement_group};
    return std::ranges::find(statements, kind) != std::end(statements);
}

bool is_simulation_statement(const node& statement);

/// As in an EQUATIONS section, a BEGIN group is the body of an IF, a WHILE or a FOR, and nothing else is: "ELSE
/// CHECK A" without its BEGIN, and a BEGIN that stands by itself, are no source.
bool is_simulation_item(const node& statement) {
    return statement.token != token::statement_group && is_simulation_statement(statement);
}

bool is_simulation_block(const node& group) {
    return group.token == token::statement_group && std::ranges::all_of(group.children, is_simulation_item);
}

bool is_simulation_statement(const node& statement) {
    if (!is_simulation_keyword(statement.token))
        return false;
    const std::span parts(statement.children);
    switch (statement.token) {
    case token::statement_group: return is_simulation_block(statement);
    case token::if_statement:
    case token::while_statement:
    case token::for_statement:
        return parts.size() >= 2 && parts.size() <= (statement.token == token::if_statement ? 3 : 2) &&
               (statement.token != token::for_statement || is_loop_head(parts[0])) && is_simulation_operand(parts[0]) &&
               std::ranges::all_of(parts.subspan(1), is_simulation_block);
    case token::setf: return std::ranges::all_of(parts, is_simulation_operand); // as a statement it may stand alone
    default: return is_simulation_operand(statement);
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
    return operands_fit(expression, standing::outside_index, place::part);
}

bool is_well_formed(const section& part) {
    if (!part.heading.empty() && part.kind != token::state)
        return false;
    if (part.kind == token::simulation)
        return std::ranges::all_of(part.items, is_simulation_item);
    if (!std::ranges::all_of(part.items, is_section_item) || !std::ranges::all_of(part.heading, has_its_operands))
        return false;
    if (part.kind == token::state)
        return only_conditions_follow_their_heading(part.items) &&
               std::ranges::none_of(part.items, has_several_defaults);
    return std::ranges::all_of(part.items, is_equation_item);
}

} // namespace zolt::tree
