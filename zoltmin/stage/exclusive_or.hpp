// Equations of the shape a :+: b, for macrocells that have the gate. Its first input takes a single product term and
// its second a whole sum, so the operands are arranged to make the first the small one.
#pragma once

#include "zoltmin/stage/context.hpp"
#include "zoltmin/stage/equation.hpp"

namespace zolt::minimiser {

/// Exchanges the operands when the second is the one that fits the single term.
void order_xor_inputs(equation& pair);

/// Complements both operands, which keeps the function, when that leaves a single term and a smaller sum.
void improve_xor_pair(equation& pair, stage_context& context);

/// The same function as one sum of products.
equation join_xor_halves(const equation& pair, stage_context& context);

} // namespace zolt::minimiser
