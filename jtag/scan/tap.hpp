// The test access port: clocks on the cable, the IEEE 1149.1 state they lead to, the enable line and its timed pulses,
// and the trace of it all. The parts of a chain share TMS and TCK, so one state stands for them all.
#pragma once

#include "jtag/basics/command_line.hpp"
#include "jtag/basics/run_files.hpp"
#include "jtag/input/bits.hpp"
#include "jtag/scan/parallel_port.hpp"

#include <chrono>

namespace zolt::jtag {

enum class tap_state {
    reset,
    idle,
    select_dr,
    capture_dr,
    shift_dr,
    exit1_dr,
    pause_dr,
    exit2_dr,
    update_dr,
    select_ir,
    capture_ir,
    shift_ir,
    exit1_ir,
    pause_ir,
    exit2_ir,
    update_ir,
};

/// The fixed walks between the states, as the levels of TMS.
namespace walk {
constexpr std::string_view reset_to_idle = "0";
constexpr std::string_view idle_to_shift_ir = "1100";
constexpr std::string_view idle_to_shift_dr = "100";
constexpr std::string_view idle_to_capture_dr = "10";
constexpr std::string_view capture_to_shift = "0";
constexpr std::string_view exit_to_idle = "10";
constexpr std::string_view capture_and_update = "10110";
} // namespace walk

class tap {
public:
    /// Without a port the clocks go nowhere, TDO stays low and pulses take no time. A pulse lasts a whole number of
    /// `timer_step`s.
    tap(std::unique_ptr<parallel_port> port, std::chrono::nanoseconds timer_step, debug_bits debug, held_log& trace);

    /// Puts every part into Test-Logic-Reset. The tracked state does not follow: it is Run-Test/Idle between
    /// operations, where the next clock brings the parts too.
    void reset();

    void move(std::string_view tms_levels);

    /// From Shift to Exit1. Gives the bits that came out meanwhile.
    bits shift(const bits& tdi);

    void raise_enable();
    void lower_enable();

    /// The enable line for at least that long.
    void pulse(std::chrono::milliseconds width);

    tap_state state() const { return state_; }

    /// Trace lines end with the state from now on.
    void trace_states() { traces_states_ = true; }

private:
    /// The levels that a clock pulse puts on the two inputs of the chain.
    struct inputs {
        bool tms;
        bool tdi;
    };
    /// A clock that the tracked state follows.
    void step(inputs at);
    void clock(inputs at);
    void write_enable(std::uint8_t levels);
    void trst_pulse();
    void write_data(unsigned levels);
    void write_control(std::uint8_t levels);
    void trace_line();

    std::unique_ptr<parallel_port> port_;
    std::chrono::nanoseconds timer_step_;
    debug_bits debug_;
    held_log& trace_;
    bool traces_states_ = false;
    tap_state state_ = tap_state::reset;
    std::uint8_t data_ = 0;
    std::uint8_t control_ = 0;
    bool tdo_ = false; ///< read after the falling edge: the bit that the next clock takes out
};

} // namespace zolt::jtag
