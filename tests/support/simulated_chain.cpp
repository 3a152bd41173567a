/*
 * Plays the registers of a parallel port for a chain of JTAG chips: data writes become clock
 * edges, control writes set the enable and TRST lines, and the status byte carries the last chip's
 * TDO. Each write is compared with the byte kept from the one before to find edges, and breaches
 * of the line rules are recorded on the way.
 */
#include "tests/support/simulated_chain.hpp"

namespace zolt::test {
namespace {

constexpr unsigned tck = 0x01, tdi = 0x02, tms = 0x04;
constexpr unsigned trst = 0x01, enable = 0x08;
constexpr std::uint8_t busy = 0x80, other_status_lines = 0x7F;

} // namespace

void simulated_chain::write_data(std::uint8_t bits) {
    const unsigned changed = bits ^ data_;
    data_ = bits;
    if ((bits & ~(tck | tdi | tms)) != 0)
        violations_.insert("an unused data line is high");
    if ((changed & tck) == 0 || !connected || (control_ & trst) != 0)
        return;

    if ((bits & tck) == 0) {
        for (auto& chip : chips)
            chip.falling_edge();
        return;
    }
    if (changed != tck)
        violations_.insert("TMS or TDI changes with the rising clock");
    // TDI enters the first chip and each TDO feeds the next, so the order of `chips` is the order
    // of the chain.
    bool level = (bits & tdi) != 0;
    for (auto& chip : chips) {
        chip.rising_edge((bits & tms) != 0, level);
        level = chip.tdo();
    }
}

void simulated_chain::write_control(std::uint8_t bits) {
    if ((bits & ~(trst | enable)) != 0)
        violations_.insert("an unused control line is active");
    // Counts only a change from off to on, so it must run before `control_` takes the new byte.
    if ((bits & ~control_ & enable) != 0)
        ++enables_;
    control_ = bits;
    if (!connected)
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch() + skipped_;
    for (auto& chip : chips) {
        chip.set_enable(enable_line(), now);
        if ((bits & trst) != 0)
            chip.reset();
    }
}

std::uint8_t simulated_chain::read_status() const {
    const bool tdo = !connected || chips.back().tdo(); // an open input floats high
    // The busy bit is the inverse of TDO: high reads as 0x7F, low as 0xFF.
    return tdo ? other_status_lines : other_status_lines | busy;
}

bool simulated_chain::enable_line() const {
    return (control_ & enable) != 0;
}

std::vector<std::string> simulated_chain::violations() const {
    std::vector<std::string> all(violations_.begin(), violations_.end());
    for (const auto& chip : chips)
        all.insert(all.end(), chip.violations.begin(), chip.violations.end());
    return all;
}

} // namespace zolt::test
