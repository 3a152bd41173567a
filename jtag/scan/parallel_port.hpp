// The cable: all that the programmer sees of the hardware.
#pragma once

#include <cstdint>
#include <memory>

namespace zolt::jtag {

/// The three registers of a parallel port, with their bits as they stand in the port.
class parallel_port {
public:
    virtual ~parallel_port() = default;
    virtual void write_data(std::uint8_t bits) = 0;
    virtual void write_control(std::uint8_t bits) = 0;
    virtual std::uint8_t read_status() = 0;
};

/// How the cable is wired.
namespace wire {
constexpr std::uint8_t tck = 0x01;     // data
constexpr std::uint8_t tdi = 0x02;     // data
constexpr std::uint8_t tms = 0x04;     // data
constexpr std::uint8_t trst = 0x01;    // control
constexpr std::uint8_t enable = 0x08;  // control
constexpr std::uint8_t tdo_low = 0x80; // status; the port inverts this input
} // namespace wire

/// Claims LPT<number> through the kernel's ppdev driver, and gives it back with its control lines at rest when the
/// result is destroyed. Throws `std::system_error` when the port cannot be had.
std::unique_ptr<parallel_port> open_parallel_port(int number);

/// The I/O address that the kernel reports for LPT<number>, or 0.
unsigned port_address(int number);

} // namespace zolt::jtag
