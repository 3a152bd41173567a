// The registers, flip-flops and the latch. Each gives its next output from its inputs. Inputs that contradict each
// other give X and a message, so that the trouble spreads visibly and the run goes on.
#pragma once

#include "simulator/basics/log_lists.hpp"
#include "simulator/network/circuit.hpp"

namespace zolt::simulator {

enum class run_phase {
    registers_held, ///< the power-up values spread through the combinatorial logic
    powering_up,    ///< the registers take their inputs, but nothing is reported yet
    running,
};

struct model_context {
    const circuit& model;
    deferred_messages& later;
    support::reporter& log;
    run_phase phase = run_phase::registers_held;
};

logic d_register(node& storage, const model_context& context);
logic latch(node& storage, const model_context& context);
logic sr_flipflop(node& storage, const model_context& context);
logic jk_flipflop(node& storage, const model_context& context);
logic t_flipflop(node& storage, const model_context& context);

} // namespace zolt::simulator
