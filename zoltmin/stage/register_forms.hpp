// The same register can be fed in several ways. With Q its present state,
//
//     T = Q :+: D        D = Q :+: T        T = J * /Q + K * Q        T = S * /Q + R * Q
//
// and each exclusive-or can be left to the macrocell's gate or multiplied out. This pass adds to a cell every form that
// the options call for; selection.hpp then thins them out again.
#pragma once

#include "zoltmin/stage/context.hpp"
#include "zoltmin/stage/equation.hpp"

namespace zolt::minimiser {

/// The signal from which equations can read a register's present state.
struct feedback {
    int signal = no_signal;
    bool complemented = false;
};

/// Ends the run when the cell defines its signal in ways that do not go together.
void convert_register_types(cell& target, feedback present, stage_context& context);

/// Whether the signal is a register or a latch. Ends the run when it has only one input of a JK or SR register.
bool is_sequential(const cell& target, stage_context& context);

} // namespace zolt::minimiser
