/*
 * Keeps one shared state that the set, reset and preload equations compete for, and tells the
 * caller what follows from each new value. Until the first high value nothing is absorbed or
 * shown. Afterwards set and reset outrank preload, which changes nothing while the state is high
 * or low.
 */
#include "simulator/evaluation/global_pin.hpp"

namespace zolt::simulator {

global_pin::reaction global_pin::react(node_kind equation, logic value) {
    const bool active = value == logic::high;
    ever_active_ = ever_active_ || active;
    if (!ever_active_)
        return {.absorbed = false};
    if (equation == node_kind::prld)
        return react_to_preload(value);

    const bool is_set = equation == node_kind::setf;
    (is_set ? setting_ : resetting_) = active;
    const auto own_level = level_of(is_set);
    // While reset holds the state low, a set that goes high leaves the state alone.
    if (state_ == inverted(own_level)) {
        const bool conflict = active && !conflicts_allowed_;
        return {.absorbed = !conflict, .conflict = conflict};
    }

    const bool begins = active && state_ != own_level;
    if (begins || state_ == own_level)
        state_ = begins ? own_level : logic::unknown;
    return {.broadcast = begins, .shown = begins ? own_level : logic::unknown};
}

global_pin::reaction global_pin::react_to_preload(logic value) {
    if (is_definite(state_))
        return {};
    const bool begins = value == logic::high && state_ != logic::preload;
    preloading_ = begins || (preloading_ && value != logic::low);
    state_ = begins ? logic::preload : logic::unknown;
    return {.shown = state_};
}

} // namespace zolt::simulator
