// What the passes over one design share.
#pragma once

#include "zoltmin/c/minimizer.hpp"
#include "zoltmin/stage/algebra.hpp"
#include "zoltmin/stage/device.hpp"
#include "zoltmin/stage/messages.hpp"
#include "zoltmin/stage/options.hpp"
#include "zoltmin/stage/signals.hpp"

#include <unordered_set>

namespace zolt::minimiser {

struct stage_context {
    stage_context(tree::block& top, const run_options& asked, support::reporter& reporter, std::ostream& console);

    /// The algebra for sums over `inputs`.
    term_algebra algebra(const input_table& inputs, tidying how = tidying::full) {
        return {inputs, how, layouts, trace};
    }

    const run_options& options;
    support::reporter& log;
    device_traits device;
    design_signals signals;
    group_registry groups;
    std::unordered_set<int> driven; ///< the signals that have an equation

    engine::minimizer minimizer;
    equation_layouts layouts;
    algebra_trace trace;
};

/// Runs the work on one signal, and ends the run with its name when an equation outgrows a limit.
void within_limits(int signal, const design_signals& signals, support::reporter& log,
                   const std::function<void()>& work);

} // namespace zolt::minimiser
