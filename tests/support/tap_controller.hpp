// The state machine of a test access port, as the simulated parts of the tests follow it. The sixteen states fold into
// the nine that a data scan and an instruction scan share, and a flag tells which of the two is under way.
#pragma once

namespace zolt::test {

class tap_controller {
public:
    enum class state { reset, idle, select, capture, shift, exit1, pause, exit2, update };

    /// Follows TMS on a rising edge of TCK. True when it has just gone from Select-IR to Test-Logic-Reset, which the
    /// part then resets itself for.
    bool advance(bool tms) {
        switch (state_) {
        case state::reset: state_ = tms ? state::reset : state::idle; break;
        case state::idle:
        case state::update:
            state_ = tms ? state::select : state::idle;
            instruction_side_ = false;
            break;
        case state::select:
            if (!tms)
                state_ = state::capture;
            else if (instruction_side_)
                return state_ = state::reset, true;
            else
                instruction_side_ = true;
            break;
        case state::capture:
        case state::shift: state_ = tms ? state::exit1 : state::shift; break;
        case state::exit1: state_ = tms ? state::update : state::pause; break;
        case state::pause: state_ = tms ? state::exit2 : state::pause; break;
        case state::exit2: state_ = tms ? state::update : state::shift; break;
        }
        return false;
    }

    void reset() { state_ = state::reset; }
    state at() const { return state_; }
    /// In the instruction scan's half of the states, rather than the data scan's.
    bool instruction_side() const { return instruction_side_; }
    bool in(state wanted, bool on_instruction_side) const {
        return state_ == wanted && instruction_side_ == on_instruction_side;
    }

private:
    state state_ = state::reset;
    bool instruction_side_ = false;
};

} // namespace zolt::test
