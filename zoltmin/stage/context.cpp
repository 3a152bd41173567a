/*
 * Sets up what the passes share and puts a signal's name to failures of size. A device that cannot
 * be identified ends the run during construction.
 */
#include "zoltmin/stage/context.hpp"

namespace zolt::minimiser {

stage_context::stage_context(tree::block& top, const run_options& asked, support::reporter& reporter,
                             std::ostream& console)
    : options(asked), log(reporter), device(identify_device(top.device_code, reporter)), signals(top),
      trace(asked.debug_level >= debug::algebra, console) {
    minimizer.expand_once = options.expand_once;
    for (const auto& group : top.groups)
        for (const auto& member : group.signal_names())
            groups.add(group.name, member, log);
}

void within_limits(int signal, const design_signals& signals, support::reporter& log,
                   const std::function<void()>& work) {
    // Two exceptions are turned into fatal messages that name the signal; any other passes through
    // to the caller.
    try {
        work();
    } catch (const too_many_inputs&) {
        log.fatal(message::too_many_inputs, signals.name(signal), max_inputs);
    } catch (const engine::cover_too_large& overflow) {
        log.fatal(message::too_large, overflow.bytes(), signals.name(signal));
    }
}

} // namespace zolt::minimiser
