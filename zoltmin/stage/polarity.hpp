// An equation can be built in true form, X = f, or complemented, /X = g. Which is allowed follows from the polarity
// option, from how the pin is declared, and from what the device can invert.
//
// Where a macrocell has an exclusive-or gate, the minimiser may take the smaller of f and g whatever is asked for: the
// gate turns the result back. Elsewhere the form is fixed first, since turning it afterwards means complementing a
// minimal sum into one that is not.
#pragma once

#include "zoltmin/stage/context.hpp"
#include "zoltmin/stage/equation.hpp"

namespace zolt::minimiser {

/// Whether the right side is 1 when the signal's pin is high.
bool is_active_high(const equation& eq, int signal, const design_signals& signals);

/// Puts into true form the inputs that a macrocell cannot invert: .J, .K, .S, .R, .SETF, .RSTF, .TRST and, on most
/// devices, .CLKF. This holds for equations that are not minimised too.
void force_true_forms(cell& target, stage_context& context);

/// Before minimising: fixes the form of each equation, or leaves the choice to the minimiser.
void plan_output_polarity(cell& target, stage_context& context);

/// After minimising: puts an equation into its final form.
void settle_output_polarity(equation& eq, int signal, stage_context& context);

/// Where the form of an output shows at power-up and reset, the designer must hear that it is not the one written.
void warn_of_changed_polarity(const equation& eq, int signal, const stage_context& context);

} // namespace zolt::minimiser
