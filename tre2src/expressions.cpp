/*
 * Turns expression trees back into source text on a `line`. `print_node()` pads to the indent and
 * picks a printer by token; that printer writes its own words and calls `print_node()` again for
 * its operands, so the whole tree is walked depth first. Three flags and a column on the shared
 * `page` tell a sum deep in the tree whether and where it may begin new lines.
 * `print_definition()` sets that column before it prints the right side. A missing operand or a
 * token without a printed form ends in `unprintable`, with the text so far already on the page.
 */
#include "tre2src/expressions.hpp"

#include <algorithm>
#include <utility>

namespace zolt::tre2src {
namespace {

using tree::node;
using tree::token;

/// An inversion or an indexed name does not begin here or beyond, so that its parts stay together.
constexpr int compound_limit = 60;

// Reports the parent's token, not the operand's, because there is no operand to name.
const node& operand(const node& parent, std::size_t position) {
    if (position >= parent.children.size())
        throw unprintable(parent.token);
    return parent.children[position];
}

bool is_one_of(token kind, std::initializer_list<token> kinds) {
    return std::ranges::find(kinds, kind) != kinds.end();
}

bool is_suffix(token kind) {
    return tree::is_target_suffix(kind) || kind == token::outf;
}

/// In an index expression, "/" between two operands divides.
bool is_division(const node& expression) {
    return expression.token == token::not_op && expression.children.size() == 2;
}

// The extra one matches the column that `line::name()` adds to its count. An empty text is never
// written and so counts 0.
int width_of(std::string_view text) {
    return text.empty() ? 0 : static_cast<int>(text.size()) + 1;
}

/// `width` plus the columns that the names below `parent` count for. Counting stops at a full line.
int with_operand_widths(const node& parent, int width) {
    // The widths let a name wrap together with what follows it. For CNT with the index 3, the sum
    // is 4 + 2 = 6, so the name moves to a new line from column 74 on.
    for (const auto& child : parent.children) {
        if (width >= line_width)
            break;
        width = with_operand_widths(child, width + width_of(child.text));
    }
    return width;
}

void print_text(line& out, std::string_view text, const node& owner) {
    if (!text.empty())
        out.name(text, with_operand_widths(owner, width_of(text)));
}

// For operands of sums and products. In a product, a sum such as B + C is no factor and gets
// parentheses, while a sum within a sum does not. Division shares its token with inversion and
// passes as a factor, so it is tested separately: I * (J / 2) without parentheses would group as
// (I * J) / 2.
bool needs_parentheses(token joint, const node& term) {
    const bool is_factor =
        is_one_of(term.token, {token::identifier, token::vcc, token::gnd, token::not_op, token::and_op});
    if (joint == token::and_op)
        return !is_factor || is_division(term);
    return joint == token::or_op && !is_factor && term.token != token::or_op;
}

/// Arithmetic groups to the left, so I - (1 - 2) and I / (2 * 3) need their parentheses.
bool needs_parentheses_in_index(const node& operation, const node& side) {
    // Compares addresses, so `side` must refer to the child inside `operation`; a copy would count
    // as the right side.
    const bool is_right = &side != &operation.children.front();
    const bool is_sum = is_one_of(side.token, {token::or_op, token::minus});
    // Division binds tighter than a sum, so (I + 1) / 2 needs parentheses on the left too. A
    // product or another division needs them only on the right.
    if (is_division(operation))
        return is_sum || (is_right && (side.token == token::and_op || is_division(side)));
    return operation.token == token::minus && is_right && is_sum;
}

void print_operand(line& out, const node& term, bool parenthesised) {
    if (!parenthesised)
        return print_node(out, term);
    out.sheet.in_parentheses = true;
    out.keyword(token::open_parenthesis);
    print_node(out, term);
    out.keyword(token::close_parenthesis);
    // Set to false, not to its earlier value. In (A * (B + C) + D) the inner parenthesis clears
    // the flag, and the sum then breaks before "+ D".
    out.sheet.in_parentheses = false;
}

void print_inside_index(line& out, const node& index) {
    // The earlier value comes back because indexes nest: after ROW[1] within CNT[ROW[1] + 2], the
    // rest is still arithmetic and must stay on its line.
    const bool outer = std::exchange(out.sheet.in_index, true);
    print_node(out, index);
    out.sheet.in_index = outer;
}

void print_index(line& out, const node& index) {
    out.keyword(token::open_bracket);
    print_inside_index(out, index);
    out.keyword(token::close_bracket);
}

void print_signal(line& out, const node& signal) {
    // Tested before the name is written, since a break between the name and its bracket would part
    // them.
    if (!signal.children.empty())
        out.wrap_from(compound_limit);
    print_text(out, signal.text, signal);
    if (!signal.children.empty())
        print_index(out, signal.children.front());
}

/// Below a state stands its index, and after DEFAULT_BRANCH or RECOVER also the signals that the clause lists.
void print_index_and_signals(line& out, const node& state) {
    for (const auto& child : state.children) {
        // Signals are told from an index by their token alone. Each signal gets one blank before
        // it, while an index follows directly in brackets.
        if (is_one_of(child.token, {token::identifier, token::not_op})) {
            out.blanks(1);
            print_node(out, child);
        } else {
            print_index(out, child);
        }
    }
}

void continue_on_next_line(line& out) {
    out.end();
    out.blanks(out.sheet.continuation_column);
    // The indent moves along, so that a long term which wraps later lines up under the operator.
    // `print_sum_or_product()` puts the old indent back.
    out.column = out.indent = out.sheet.continuation_column;
}

void print_sum_or_product(line& out, const node& operation) {
    const bool is_product = operation.token == token::and_op;
    const int outer_indent = out.indent;
    for (const auto& term : operation.children) {
        const bool parenthesised = needs_parentheses(operation.token, term);
        print_operand(out, term, parenthesised);
        if (&term == &operation.children.back())
            break;
        out.blanks(1);
        // XOR and XNOR break here as OR does; only products stay on the line. The operator after a
        // parenthesised term stays on that term's line as well.
        if (!is_product && !parenthesised && !out.sheet.in_heading && !out.sheet.in_parentheses && !out.sheet.in_index)
            continue_on_next_line(out);
        out.keyword(operation.token);
        out.blanks(is_product ? 1 : 2);
    }
    out.indent = outer_indent;
}

/// Assignments, relations, TO, and the subtraction and division of an index expression.
void print_spaced_pair(line& out, const node& operation) {
    if (is_division(operation))
        out.wrap_from(compound_limit);
    // Takes the side by reference, as `needs_parentheses_in_index()` tells left from right by
    // address. Fetching the left operand first also ensures that there is a front child to compare
    // with.
    const auto print_side = [&](const node& side) {
        print_operand(out, side, needs_parentheses_in_index(operation, side));
    };
    print_side(operand(operation, 0));
    out.spaced(operation.token);
    print_side(operand(operation, 1));
}

void print_tight_pair(line& out, const node& operation) {
    print_node(out, operand(operation, 0));
    out.keyword(operation.token);
    print_node(out, operand(operation, 1));
}

// Writes the token's keyword and then its operands without blanks. Only an inversion may need
// parentheses: /A stays bare, and /(A * B) would otherwise invert A alone.
void print_prefixed(line& out, const node& operation) {
    bool parenthesised = false;
    if (operation.token == token::not_op) {
        const auto& inverted = operand(operation, 0);
        // A state or a condition is a name too: "/(S)" is no operand of SETF or CHECK
        const bool is_name = inverted.token == token::identifier ||
                             ((inverted.token == token::state_name || inverted.token == token::condition_name) &&
                              inverted.children.empty());
        parenthesised = !is_name && inverted.token != token::number && !is_suffix(inverted.token);
        out.wrap_from(compound_limit);
    }
    print_text(out, tree::keyword_of(operation.token), operation);
    for (const auto& child : operation.children)
        print_operand(out, child, parenthesised);
}

void print_group(line& out, const node& group) {
    out.gap();
    print_text(out, tree::keyword_of(group.token), group);
    out.gap();
    // Two gaps are not the same as four blanks. At column 76 the first gap still fits and the
    // second wraps at 78, whereas `blanks(4)` would wrap at once.
    out.gap();
    for (const auto& member : group.children) {
        out.gap();
        print_node(out, member);
    }
}

void print_braces(line& out, const node& braces) {
    out.keyword(token::open_brace);
    out.gap();
    print_node(out, operand(braces, 0));
    out.gap();
    out.keyword(token::close_brace);
}

void print_literal(line& out, const node& literal) {
    if (literal.token == token::number) {
        print_text(out, literal.text, literal);
    } else {
        out.keyword(literal.token);
        print_node(out, operand(literal, 0));
    }
    --out.column; // unlike a name, digits count for what they are
}

void print_suffixed(line& out, const node& suffix) {
    print_node(out, operand(suffix, 0));
    if (suffix.token == token::setf)
        out.keyword(".SETF"); // the token's own keyword is the simulation statement
    else
        out.keyword(suffix.token);
}

} // namespace

void print_node(line& out, const node& expression) {
    const token kind = expression.token;
    // `line::name()` does not pad by itself, so a name at the start of a line relies on this for
    // its indent.
    out.pad();
    if (tree::is_literal(kind))
        return print_literal(out, expression);
    if (is_suffix(kind))
        return print_suffixed(out, expression);
    // Division has to be caught before the switch, where its token stands for an inversion and
    // would print as a prefix.
    if (tree::is_assignment(kind) || tree::is_relation(kind) || is_division(expression))
        return print_spaced_pair(out, expression);

    switch (kind) {
    case token::identifier: return print_signal(out, expression);
    case token::state_name:
    case token::condition_name:
        print_text(out, expression.text, expression);
        return print_index_and_signals(out, expression);
    case token::hold_state:
    case token::next_state: out.keyword(kind); return print_index_and_signals(out, expression);
    case token::xor_op:
    case token::xnor_op:
    case token::or_op:
    case token::and_op: return print_sum_or_product(out, expression);
    case token::minus:
    case token::to: return print_spaced_pair(out, expression);
    case token::comma:
    case token::range: return print_tight_pair(out, expression);
    case token::open_bracket:
        // The first operand is what the index applies to, and the second is the index itself.
        print_node(out, operand(expression, 0));
        out.keyword(token::open_bracket);
        print_inside_index(out, operand(expression, 1));
        return out.keyword(token::close_bracket);
    case token::not_op:
    case token::percent:
    case token::caret:
    case token::caret_operator: return print_prefixed(out, expression);
    // "(" is printed like a prefix, with its operands behind it, so only the closing parenthesis
    // is left to add.
    case token::open_parenthesis: print_prefixed(out, expression); return out.keyword(token::close_parenthesis);
    case token::group: return print_group(out, expression);
    case token::open_brace: return print_braces(out, expression);
    case token::nc:
    case token::vcc:
    case token::gnd:
    case token::power_up:
    case token::start_up:
    case token::otherwise: return out.keyword(kind);
    default: throw unprintable(kind);
    }
}

// The target goes first because its length decides where the operator stands. For OUT1 at column 0
// the count is 5, and 7 after the gap; less one, that gives 6, the true column of the operator.
// Further terms then begin with their "+" at column 6. The indent is set only after the operator,
// so wrapped operands line up under the expression.
void print_definition(line& out, const node& target, token assignment, const node& expression) {
    print_node(out, target);
    out.gap();
    out.sheet.continuation_column = out.column - 1; // less the column that the target's name counted too many
    out.keyword(assignment);
    out.gap();
    out.hang();
    print_node(out, expression);
}

} // namespace zolt::tre2src
