/*
 * Turns parsed statements into tree nodes by recursion. The public translate clears what operands_
 * remembers of a .SETUP, then the private one picks a method by the statement's shape or code and
 * hands down a guard that tells whether an IF or CASE encloses it. At an assignment the operator
 * is settled, and an unconditional target is entered in assigned_, which lasts from one statement
 * to the next. Errors go to the shared log and translation carries on.
 */
#include "compiler/equations.hpp"

#include "compiler/loops.hpp"
#include "compiler/numbers.hpp"
#include "lib/tree/indices.hpp"

namespace zolt::compiler {
namespace {

// A pair of storage asked for and operator written that deserves a warning. A pair without a row,
// such as a register written with ":=", passes in silence. No pair has two rows, so an equation
// gets at most one of these warnings.
struct storage_clash {
    token declared;
    token written;
    support::message_taking<""> warning;
};

/// A plain "=" suits every kind of storage; so does ":=" a register and "*=" a latch.
constexpr storage_clash storage_clashes[] = {
    {token::equals, token::registered, message::not_registered},
    {token::equals, token::latched, message::combinatorial_not_latched},
    {token::registered, token::latched, message::register_not_latched},
    {token::latched, token::registered, message::latch_not_registered},
};

} // namespace

tree::node equations::translate(const syntax_node& statement) {
    // Done here and not in the recursive overload, so assignments nested in one outer statement
    // share the mark that a .SETUP target leaves.
    operands_.begin_statement();
    return translate(statement, guard::none);
}

// IF and CASE take no guard because they hand down `conditional` themselves. FOR and blocks pass
// on the one they got, so an assignment in a FOR inside an IF still counts as conditional.
tree::node equations::translate(const syntax_node& statement, guard under) {
    if (statement.shape == form::assignment)
        return assignment(statement, under);
    switch (statement.code) {
    case token::if_statement: return if_statement(statement);
    case token::case_statement: return case_statement(statement);
    case token::for_statement: return for_statement(statement, under);
    default: return {statement.code, {}, translate_all(statement.children, under)}; // a block or a MINIMIZE mark
    }
}

std::vector<tree::node> equations::translate_all(std::span<const syntax_node> statements, guard under) {
    std::vector<tree::node> results;
    for (const auto& statement : statements)
        results.push_back(translate(statement, under));
    return results;
}

tree::node equations::if_statement(const syntax_node& statement) {
    shared_.needs_flattening();
    auto condition = operands_.value(statement[0]);
    auto result =
        tree::make_node(token::if_statement, std::move(condition), translate(statement[1], guard::conditional));
    for (const auto& else_part : statement.from(2))
        result.children.push_back(translate(else_part, guard::conditional));
    return result;
}

tree::node equations::case_statement(const syntax_node& statement) {
    shared_.needs_flattening();
    const auto& signals = statement[0].children;
    auto selector = operands_.signal_list(signals, operands_.values(signals));
    auto alternatives = tree::leaf(token::statement_group);
    for (const auto& part : statement.from(1)) {
        switch (part.shape) {
        case form::list: alternatives.children.push_back(index_list_node(part.children, shared_.log)); break;
        case form::word: alternatives.children.push_back(tree::leaf(token::otherwise)); break;
        default: alternatives.children.push_back(translate(part, guard::conditional));
        }
    }
    return tree::make_node(token::case_statement, std::move(selector), std::move(alternatives));
}

tree::node equations::for_statement(const syntax_node& statement, guard under) {
    shared_.needs_flattening();
    auto head = loop_head(statement, operands_, shared_);
    // An EQUATIONS loop carries its bounds twice: below TO, and once more after it below ":=", as the tree format
    // has it for readers that look for them there. Our stages read those below TO, so a tree without the copy reads
    // the same.
    const auto bounds = head.children[1].children;
    // The bounds were copied out first, because this insertion can relocate the nodes of
    // head.children, the second of which owns them.
    head.children.insert(head.children.end(), bounds.begin(), bounds.end());
    return tree::make_node(token::for_statement, std::move(head), translate(statement[1], under));
}

tree::node equations::assignment(const syntax_node& statement, guard under) {
    const auto& left = statement[0];
    const auto& right = statement[1];
    if (left.has_computed_index())
        shared_.log.error(message::bad_index, left.at);
    const token operation = operator_of(statement);
    // This must come before the right side is translated: a .SETUP target sets the mark that
    // braces on the right consult.
    auto target = operands_.target(left);
    if (under == guard::none)
        count_equation(target, left.at);
    if (right.shape == form::literal && !left.is(form::suffix, token::setup))
        shared_.needs_flattening();
    return tree::make_node(operation, std::move(target), operands_.value(right));
}

// Storage asked for by suffix or declaration beats the operator written. A signal declared as a
// register but written with "=" gets a warning and becomes ":=". Q.CLKF asks for "=", so "*="
// there is replaced without a warning, while ":=" is replaced with one.
token equations::operator_of(const syntax_node& statement) const {
    const auto& target = statement[0];
    const token storage = storage_of(target);
    const bool is_control = target.shape == form::suffix && target.code != token::prld && storage == token::equals;
    for (const auto& [declared, written, warning] : storage_clashes)
        if (declared == storage && written == statement.code && !(is_control && written == token::latched))
            shared_.log.warning(warning, statement.at);
    return storage == token::none ? statement.code : storage;
}

/// What the suffix or the declaration asks for. A vector's elements may differ, so it keeps the operator it was given.
token equations::storage_of(const syntax_node& target) const {
    const bool has_suffix = target.shape == form::suffix;
    if (has_suffix && target.code != token::prld)
        return tree::is_register_input(target.code) ? token::registered : token::equals;
    // Reached without a suffix or with .PRLD, the one suffix that follows the declaration of the
    // signal beneath it.
    const auto declared = shared_.known.signals.find(target.first_leaf().text);
    const bool applies = declared != shared_.known.signals.end() && (has_suffix ? target[0] : target).is_plain_name();
    return applies ? declared->second : token::none;
}

// After "Q = A", an equation "/Q = B" adds a second kind and only marks minimizing as pending,
// whereas another "Q = C" repeats a kind and is warned about. With a suffix the inversion is
// ignored, so the same suffix on Q and /Q counts as a repeat.
void equations::count_equation(const tree::node& target, position at) {
    const bool inverted = target.token == token::not_op;
    const auto& positive = inverted ? target.children.front() : target;
    const bool has_suffix = positive.token != token::identifier;
    const token kind = inverted && !has_suffix ? token::not_op : positive.token;
    const auto repeated = support::either<message::second_control_equation, message::second_equation>(
        tree::is_control_suffix(kind) && kind != token::clkf);

    const auto names = tree::element_names(has_suffix ? positive.children.front() : positive);
    for (const auto& name : names.value_or(std::vector<std::string>())) {
        auto& kinds = assigned_[name];
        if (!kinds.insert(kind).second) {
            shared_.log.warning(repeated, at);
            shared_.needs_flattening(); // which joins the two
        }
        if (kinds.contains(token::identifier) && kinds.contains(token::not_op))
            shared_.flags.mark_pending(tree::stage::minimize);
    }
}

} // namespace zolt::compiler
