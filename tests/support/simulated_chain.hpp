// Chips on a cable. The chain sees only the three registers of a parallel port, and time.
#pragma once

#include "tests/support/simulated_chip.hpp"

namespace zolt::test {

class simulated_chain {
public:
    void write_data(std::uint8_t bits);
    void write_control(std::uint8_t bits);
    std::uint8_t read_status() const;

    /// Lets time pass for the chips, at no cost to the test.
    void wait(std::chrono::nanoseconds time) { skipped_ += time; }

    bool enable_line() const;
    /// How often the enable line has come on.
    int enables() const { return enables_; }

    /// Every breach of the protocol so far, on the cable or in a chip.
    std::vector<std::string> violations() const;

    std::deque<simulated_chip> chips; ///< the first is nearest TDI
    bool connected = true;

private:
    std::uint8_t data_ = 0;
    std::uint8_t control_ = 0;
    int enables_ = 0;
    std::chrono::nanoseconds skipped_{};
    std::set<std::string> violations_;
};

} // namespace zolt::test
