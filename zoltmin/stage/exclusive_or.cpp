/*
 * Rearranges the operands of an exclusive-or without changing its value, or multiplies them out.
 */
#include "zoltmin/stage/exclusive_or.hpp"

namespace zolt::minimiser {
namespace {

void order_inputs(sum_of_products& first, sum_of_products& second) {
    // A constant goes first whatever the size of the other operand, so that logic keeps the real
    // sum.
    if ((first.terms.size() > 1 && second.terms.size() <= 1) || is_constant(second.terms))
        std::swap(first, second);
}

sum_of_products complement_of(const sum_of_products& sum, stage_context& context) {
    return {sum.inputs, context.algebra(sum.inputs).terms_not(sum.terms)};
}

} // namespace

void order_xor_inputs(equation& pair) {
    order_inputs(pair.xor_input.value(), pair.logic);
}

void improve_xor_pair(equation& pair, stage_context& context) {
    if (!pair.minimise)
        return;
    auto first = complement_of(pair.xor_input.value(), context);
    auto second = complement_of(pair.logic, context);
    order_inputs(first, second);
    const bool gains = pair.xor_input->terms.size() > 1 || term_count(second.terms) < term_count(pair.logic.terms);
    if (first.terms.size() <= 1 && gains) {
        pair.xor_input = std::move(first);
        pair.logic = std::move(second);
    }
}

equation join_xor_halves(const equation& pair, stage_context& context) {
    equation joined = pair;
    joined.xor_input.reset();
    auto& [inputs, terms] = joined.logic;
    // Each operand numbers its inputs by its own table, so the first is restated over the second's
    // before they are combined.
    const auto first = rebuild_terms(pair.xor_input.value().terms, pair.xor_input->inputs, inputs);
    terms = context.algebra(inputs).terms_xor(first, terms);
    return joined;
}

} // namespace zolt::minimiser
