// On some devices the set, reset and preload equations of one signal act on every register. That signal then shows
// which of them is active: high for set, low for reset, 'P' for preload and X for none.
#pragma once

#include "simulator/basics/logic.hpp"
#include "simulator/basics/node_kind.hpp"

#include <optional>

namespace zolt::simulator {

class global_pin {
public:
    struct reaction {
        bool absorbed = true;       ///< the equation's node keeps its old value
        bool conflict = false;      ///< set and reset are active together, and the device does not allow that
        bool broadcast = false;     ///< the registers take the value that is shown
        std::optional<logic> shown; ///< what the global signal shows from now on
    };

    explicit global_pin(bool conflicts_allowed) : conflicts_allowed_(conflicts_allowed) {}

    /// Takes the new value of the set, reset or preload equation.
    reaction react(node_kind equation, logic value);

    /// The level at which the registers are being held.
    std::optional<logic> forced_level() const {
        return resetting_ || setting_ ? std::optional(level_of(!resetting_)) : std::nullopt;
    }
    bool preloading() const { return preloading_; }

private:
    reaction react_to_preload(logic value);

    bool conflicts_allowed_;
    bool ever_active_ = false;
    bool setting_ = false;
    bool resetting_ = false;
    bool preloading_ = false;
    logic state_ = logic::unknown;
};

} // namespace zolt::simulator
