/*
 * Adds a finished step's time to its running total, which the first lookup creates at zero, and
 * traces it if asked.
 */
#include "zoltmin/c/minimizer.hpp"

namespace zolt::engine {

void minimizer::step_account(step which, const stopwatch& clock, const cube_layout& layout, const cover& result) {
    const std::chrono::milliseconds elapsed = clock.elapsed();
    step_total& total = step_totals[which];
    total.time += elapsed;
    ++total.calls;
    if (trace.steps)
        step_time_trace(trace, layout, result, total.name, elapsed);
}

} // namespace zolt::engine
