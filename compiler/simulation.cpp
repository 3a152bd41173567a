/*
 * Turns simulation statements into tree nodes. translate goes by the statement's code and calls
 * itself for groups and for the blocks of structured statements; the rest go to signal_statement.
 * The conditions of IF and WHILE pass through inquiry, which sends tests to comparison and the
 * sides of a relation to quantity. Both look names up in loops_, so a loop must be open before its
 * body is translated.
 */
#include "compiler/simulation.hpp"

#include "lib/tree/indices.hpp"

namespace zolt::compiler {
namespace {

bool is_bit(const tree::node& literal) {
    // A literal without a value is not a bit either.
    const auto value = tree::literal_value(literal);
    return value && *value <= 1;
}

/// The "signals = number" that an operand is, perhaps inverted; else null.
const syntax_node* test_in(const syntax_node& operand) {
    // Looks through one inversion only.
    const auto& inner = operand.shape == form::inversion ? operand[0] : operand;
    return inner.shape == form::test ? &inner : nullptr;
}

bool takes_only_names(token statement) {
    return statement == token::testf || statement == token::trace_on || statement == token::trace_off;
}

} // namespace

tree::node simulation::translate(const syntax_node& statement) {
    switch (statement.code) {
    case token::if_statement:
    case token::while_statement: return structured(statement, inquiry(statement[0]));
    case token::for_statement: {
        // A named object, so that it lives until structured has translated the body.
        const open_loop loop(statement, loops_, shared_.log);
        return structured(statement, loop_head(statement, operands_, shared_));
    }
    case token::statement_group: {
        auto block = tree::leaf(token::statement_group);
        for (const auto& nested : statement.children)
            block.children.push_back(translate(nested));
        return block;
    }
    default: return signal_statement(statement);
    }
}

tree::node simulation::structured(const syntax_node& statement, tree::node head) {
    // Child 0 is the condition or loop head, which the caller has translated already; the other
    // children are blocks.
    auto result = tree::make_node(statement.code, std::move(head));
    for (const auto& block : statement.from(1))
        result.children.push_back(translate(block));
    return result;
}

tree::node simulation::signal_statement(const syntax_node& statement) {
    for (const auto& operand : statement.children) {
        const auto* test = test_in(operand);
        if (test)
            shared_.flags.mark_pending(tree::stage::bpp); // which gives each signal its bit of the number
        // An inverted first operand does not count, since test then points inside it and not at
        // the operand itself. When this holds, operand[0] below is the first thing left of the
        // equals sign.
        const bool begins_check = statement.code == token::check && test == &statement.children.front();
        if ((takes_only_names(statement.code) && (test || operand.shape == form::word)) ||
            (begins_check && operand[0].shape == form::prefix))
            shared_.log.error(message::operand_not_allowed, test ? test->at : operand.at);
    }
    return {statement.code, {}, operands_.values(statement.children)};
}

tree::node simulation::inquiry(const syntax_node& node) {
    if (node.shape == form::test)
        return comparison(node);
    if (node.shape != form::operation || !tree::is_relation(node.code))
        return operands_.value(node);
    // Translated ahead of the right side, as argument order is not fixed, so messages come from
    // left to right.
    auto left = quantity(node[0]);
    return tree::make_node(node.code, std::move(left), quantity(node[1]));
}

/// "A = 1", "A, B = 2", "I = 3" or "A = I": only the scope tells a signal from a FOR variable on the left.
tree::node simulation::comparison(const syntax_node& test) {
    // In "A, B = 2" the sources are A and B, and the last child is the number.
    const auto sources = test.from(0).first(test.children.size() - 1);
    const auto& right = test.children.back();
    const bool is_list = sources.size() > 1;
    if (is_list)
        shared_.needs_flattening();
    if (is_list && right.shape == form::variable)
        shared_.log.error(message::loop_variable_in_list, right.at, right[0].text);

    auto compared_with = quantity(right);
    std::vector<tree::node> signals;
    for (const auto& source : sources) {
        const auto& name = source.first_leaf();
        // Loop variables are looked up first, so one hides a signal of the same name.
        if (source.is_plain_name() && loops_.contains(name.text)) {
            if (is_list)
                shared_.log.error(message::loop_variable_in_list, name.at, name.text);
            const reference variable(source, shared_);
            signals.push_back(inverted_if(variable.inverted(), variable.to_node()));
            continue;
        }
        // A single signal holds one bit: A = 1 passes and A = 2 is an error, while A, B = 2 is a
        // list and not checked here. A loop variable on the right has no fixed value to test.
        if (!is_list && source.is_plain_name() && shared_.known.signals.contains(name.text) &&
            right.shape == form::literal && !is_bit(compared_with))
            shared_.log.error(message::not_a_bit, right.at);
        signals.push_back(operands_.value(source));
    }
    return operands_.test(test, std::move(signals), std::move(compared_with));
}

tree::node simulation::quantity(const syntax_node& node) {
    if (node.shape != form::variable)
        return operands_.value(node);
    // After the error the name still becomes an identifier, so the caller gets a whole node.
    if (!loops_.contains(node[0].text))
        shared_.log.error(message::not_a_loop_variable, node.at, node[0].text);
    return tree::identifier(shared_.names.legal_name(node[0]));
}

} // namespace zolt::compiler
