/*
 * Multiplies an expression tree out into product terms, and builds a tree from such terms. Going
 * in, the whole tree is checked first, and the recursion that follows relies on that check for its
 * operators and operand counts. Both directions find a signal's literal by its position in the
 * input table.
 */
#include "zoltmin/stage/expressions.hpp"

#include "lib/tree/indices.hpp"

namespace zolt::minimiser {
namespace {

using tree::token;

bool is_boolean(const tree::node& expression) {
    const auto& operands = expression.children;
    switch (expression.token) {
    case token::vcc:
    case token::gnd: return true;
    case token::not_op: return operands.size() == 1 && is_boolean(operands[0]);
    case token::and_op:
    case token::or_op:
    case token::xor_op:
    // Exactly two operands: terms_of reads only the first and the last child, so one between them
    // would be lost.
    case token::xnor_op: return operands.size() == 2 && is_boolean(operands[0]) && is_boolean(operands[1]);
    default: return is_signal_name(expression);
    }
}

struct multiplier {
    input_table& inputs;
    const term_algebra& algebra;
    design_signals& signals;

    term_list terms_of(const tree::node& expression) {
        if (tree::is_supply(expression.token))
            return constant_terms(expression.token == token::vcc);
        if (expression.token == token::identifier)
            return literal_of(expression, true);
        const auto& first = expression.children.front();
        if (expression.token == token::not_op)
            return first.token == token::identifier ? literal_of(first, false) : algebra.terms_not(terms_of(first));

        // Two statements rather than two arguments, since the order in which arguments are
        // evaluated is unspecified and both calls may add signals to the table. In A + B, A is
        // read first.
        auto left = terms_of(first);
        auto right = terms_of(expression.children.back());
        switch (expression.token) {
        case token::and_op: return algebra.terms_and(left, right);
        case token::or_op: return algebra.terms_or(std::move(left), std::move(right));
        case token::xor_op: return algebra.terms_xor(left, right);
        // Only xnor_op is left here, because is_boolean has refused every other operator.
        default: return algebra.terms_xnor(left, right);
        }
    }

    term_list literal_of(const tree::node& name, bool true_literal) {
        return literal_terms(inputs, signals.number_of(tree::signal_name(name)), true_literal);
    }
};

tree::node term_to_expression(product_term term, const input_table& inputs, const design_signals& signals) {
    assert(!term.is_void());
    std::vector<tree::node> factors;
    for (int position = 0; position < inputs.size(); ++position) {
        // An input that the term does not depend on gives no factor: with A one, B any and C zero
        // the result is A * /C.
        if (term.at(position) == literal::any)
            continue;
        auto name = tree::name_node(signals.name(inputs.signal_at(position)));
        factors.push_back(inverted_if(term.at(position) != literal::one, std::move(name)));
    }
    return tree::product_of(std::move(factors));
}

} // namespace

bool is_signal_name(const tree::node& name) {
    // The single child must have a literal value, or the name does not tell which signal is meant.
    return name.token == token::identifier && !name.text.empty() &&
           (name.children.empty() || (name.children.size() == 1 && tree::literal_value(name.children.front())));
}

std::optional<term_list> expression_to_terms(const tree::node& expression, input_table& inputs,
                                             const term_algebra& algebra, design_signals& signals) {
    // Checked before anything is multiplied, so a refused expression adds nothing to the table.
    if (!is_boolean(expression))
        return std::nullopt;
    return multiplier{inputs, algebra, signals}.terms_of(expression);
}

tree::node terms_to_expression(const term_list& terms, const input_table& inputs, const design_signals& signals) {
    std::vector<tree::node> products;
    products.reserve(terms.size());
    for (const auto term : terms)
        products.push_back(term_to_expression(term, inputs, signals));
    return tree::sum_of(std::move(products));
}

} // namespace zolt::minimiser
