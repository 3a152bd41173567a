// What the engine keeps from one problem to the next. A program has one of these for its whole run.
#pragma once

#include "zoltmin/c/cover_cost.hpp"
#include "zoltmin/c/trace.hpp"

#include <map>

namespace zolt::engine {

enum class reduce_order { nearest_to_largest, heaviest_first };

enum class step {
    essentials,
    expand,
    irredundant,
    reduce,
    gasp_expand,
    gasp_irredundant,
    gasp_reduce,
    sparse_reduce,
    sparse_expand,
};

struct step_total {
    std::string name; ///< shown in the step's trace line; the engine sets none
    std::chrono::milliseconds time{0};
    int calls = 0;
};

struct minimizer {
    bool expand_once = false;        ///< stop after the first EXPAND and IRREDUNDANT
    bool skip_sparse_step = false;   ///< the per-output drivers set this, and leave it set
    bool repeat_sparse_step = false; ///< make sparse until the cost stops changing
    bool extract_essentials = false; ///< keep the essential primes out of the loop
    bool simplify_first = false;
    bool unravel_outputs = false; ///< start from one cube for each output; cleared when that turns out worse
    bool gasp_all_primes = false; ///< the thorough kind of last gasp
    bool shuffle_first = false;   ///< EXPAND and REDUCE shuffle instead of sorting

    /// Every REDUCE changes this and nothing resets it, so a result depends on the problems solved before.
    reduce_order reduce_order_switch = reduce_order::nearest_to_largest;

    tracer trace;
    /// Exact minimisation, when traced, writes "<this>.primes" and "<this>.pi"; without a name it uses the trace.
    std::string dump_name;
    std::map<step, step_total> step_totals;

    /// Books the step that started with `clock` and gave `result`.
    void step_account(step which, const stopwatch& clock, const cube_layout& layout, const cover& result);

    /// Runs `work`, which gives a cover, and books it as a step.
    template <class Work>
    cover run_step(step which, const cube_layout& layout, Work work) {
        const stopwatch clock;
        cover result = work();
        step_account(which, clock, layout, result);
        return result;
    }

    /// Runs `work`, which gives a cover, and reports its time and cost under `name` when outputs are traced.
    template <class Work>
    cover run_named(std::string_view name, const cube_layout& layout, Work work) const {
        const stopwatch clock;
        cover result = work();
        if (trace.outputs)
            step_time_trace(trace, layout, result, name, clock.elapsed());
        return result;
    }
};

} // namespace zolt::engine
