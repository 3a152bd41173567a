/*
 * Makes JTAG clocks out of single writes to the port's registers and follows the state they lead
 * to. move and shift go through step, which clocks and then looks up the next state, while reset
 * uses clock alone. The last levels written and the last TDO read are kept in members, from which
 * the trace is made, so it works without a port too.
 */
#include "jtag/scan/tap.hpp"

#include "lib/support/text.hpp"

#include <thread>

namespace zolt::jtag {
namespace {

using enum tap_state;

struct state_entry {
    // Padded to ten characters, so that the ends of the trace comments line up.
    const char* name;
    tap_state tms_low;
    tap_state tms_high;
};

/// In the order of `tap_state`.
constexpr state_entry states[] = {
    {"Logic Rst ", idle, reset},         {"Test Idle ", idle, select_dr},     {"Select DR ", capture_dr, select_ir},
    {"Capture DR", shift_dr, exit1_dr},  {"Shift DR  ", shift_dr, exit1_dr},  {"Exit 1 DR ", pause_dr, update_dr},
    {"Pause DR  ", pause_dr, exit2_dr},  {"Exit 2 DR ", shift_dr, update_dr}, {"Update DR ", idle, select_dr},
    {"Select IR ", capture_ir, reset},   {"Capture IR", shift_ir, exit1_ir},  {"Shift IR  ", shift_ir, exit1_ir},
    {"Exit 1 IR ", pause_ir, update_ir}, {"Pause IR  ", pause_ir, exit2_ir},  {"Exit 2 IR ", shift_ir, update_ir},
    {"Update IR ", idle, select_dr},
};

const state_entry& entry_of(tap_state state) {
    return states[static_cast<std::size_t>(state)];
}

// Enough from any state with TMS high: Shift DR, for one, goes through Exit 1 DR, Update DR,
// Select DR and Select IR to Logic Rst.
constexpr int clocks_to_reset = 5;

constexpr std::string_view trace_title = "/*    t    */\n"
                                         "/* tttre t */\n"
                                         "/* mddsn c */\n"
                                         "/* siotb k */\n"
                                         "/* ------- */\n";

} // namespace

tap::tap(std::unique_ptr<parallel_port> port, std::chrono::nanoseconds timer_step, debug_bits debug, held_log& trace)
    : port_(std::move(port)), timer_step_(timer_step), debug_(debug), trace_(trace) {
    trace_.write(trace_title);
    write_control(0); // whatever the last user of the port left on
}

void tap::reset() {
    if (debug_.has(debug::trst_on_reset))
        trst_pulse();
    for (int i = 0; i < clocks_to_reset; ++i)
        clock({.tms = true, .tdi = false});
}

void tap::trst_pulse() {
    tdo_ = false;
    write_data(0);
    write_control(0);
    // A set bit makes TRST active, so this is off, on, off, with a trace line for each.
    for (const std::uint8_t levels : {std::uint8_t{0}, wire::trst, std::uint8_t{0}}) {
        write_control(levels);
        trace_line();
    }
}

void tap::move(std::string_view tms_levels) {
    for (const char level : tms_levels)
        step({.tms = level == '1', .tdi = false});
}

bits tap::shift(const bits& tdi) {
    bits tdo(tdi.size());
    for (std::size_t i = 0; i < tdi.size(); ++i) {
        // Taken before the step, because the clock before this one already brought the bit out;
        // the first came with the entry into Shift. TMS goes high with the last bit, which is
        // still shifted as the state leaves: three bits have TMS 0, 0, 1. Empty data gives no
        // clock and stays in Shift.
        tdo[i] = tdo_;
        step({.tms = i + 1 == tdi.size(), .tdi = tdi[i]});
    }
    return tdo;
}

void tap::raise_enable() {
    write_enable(wire::enable);
}

void tap::lower_enable() {
    write_enable(0);
}

// Replaces the whole control register, so the TRST bit is written as 0 either way.
void tap::write_enable(std::uint8_t levels) {
    write_control(levels);
    trace_line();
}

void tap::pulse(std::chrono::milliseconds width) {
    // Rounds up to whole steps: 10 ms with a step of 4 ms gives 3 steps, 12 ms. The step must not
    // be zero.
    const auto steps = (width + timer_step_ - std::chrono::nanoseconds(1)) / timer_step_;
    raise_enable();
    if (port_) {
        // Measured from after the line is on, so the port write does not shorten the pulse.
        const auto end = std::chrono::steady_clock::now() + steps * timer_step_;
        while (std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_until(end);
    }
    lower_enable();
}

void tap::step(inputs at) {
    clock(at);
    // Changed after the clock, so the trace lines of a clock name the state it leaves.
    state_ = at.tms ? entry_of(state_).tms_high : entry_of(state_).tms_low;
}

void tap::clock(inputs at) {
    const unsigned levels = (at.tms ? wire::tms : 0U) | (at.tdi ? wire::tdi : 0U);
    // TMS and TDI are set while TCK is low, because the parts sample them on the rising edge. TDO
    // changes on the falling edge and is read after it.
    write_data(levels);
    if (!debug_.has(debug::status))
        trace_line();
    write_data(levels | wire::tck);
    trace_line();
    write_data(levels);
    tdo_ = port_ && (port_->read_status() & wire::tdo_low) == 0;
    if (!debug_.has(debug::trace_without_tdo))
        trace_line();
}

void tap::write_data(unsigned levels) {
    data_ = static_cast<std::uint8_t>(levels);
    if (port_)
        port_->write_data(data_);
}

void tap::write_control(std::uint8_t levels) {
    control_ = levels;
    if (port_)
        port_->write_control(control_);
}

void tap::trace_line() {
    if (!trace_.wanted())
        return;
    const char tdo = debug_.has(debug::trace_without_tdo) ? 'x' : tdo_ ? '1' : '0';
    // TRST and the enable line are low when active.
    trace_.write(support::format("   %d%d%c%d%d %d", (data_ & wire::tms) != 0, (data_ & wire::tdi) != 0, tdo,
                                 (control_ & wire::trst) == 0, (control_ & wire::enable) == 0,
                                 (data_ & wire::tck) != 0));
    trace_.write(traces_states_ ? support::format(" /* %s */\n", entry_of(state_).name) : "\n");
}

} // namespace zolt::jtag
