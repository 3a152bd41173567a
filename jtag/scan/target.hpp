// Scans addressed to one part of a chain while the others sit in BYPASS. Each is widened to the whole chain once, and
// that one value goes both to the port and to the SVF file. Every operation starts and ends in Run-Test/Idle.
#pragma once

#include "jtag/input/chain.hpp"
#include "jtag/output/svf_writer.hpp"
#include "jtag/scan/tap.hpp"

namespace zolt::jtag {

class target {
public:
    target(tap& port, svf_writer& svf, const jtag_chain& chain, std::size_t position);

    /// Resets every part of the chain and brings them to Run-Test/Idle.
    void reset_chain();

    void shift_instruction(instruction which);

    /// Loads the selected register, and gives what it had captured. Without a comment the scan stays out of the SVF.
    bits shift_data(const bits& data, std::optional<std::string_view> comment);

    /// Reads the selected register, and stops as soon as its bits are out. `expected` is for the SVF.
    bits read_code(const bits& fill, const std::optional<expected_bits>& expected, std::string_view comment);

    /// As `read_code`, with the enable line on from the capture to the end.
    bits read_row(std::size_t columns, const std::optional<expected_bits>& expected);

    /// One clock in Shift-DR, which moves every data register of the chain on by one bit.
    void shift_one_bit(std::string_view comment);

    void capture_and_update() { tap_.move(walk::capture_and_update); }

    void pulse(int milliseconds, svf_marker marker);

private:
    /// The bits that the other parts add to a scan.
    struct padding {
        std::size_t towards_tdo = 0; ///< shifted first
        std::size_t towards_tdi = 0;

        bits around(const bits& own, bool level = false) const;
        bits own_part(const bits& scan, std::size_t count) const;
    };

    bits shift_out(const bits& fill);
    void record_read(const bits& fill, const std::optional<expected_bits>& expected, std::string_view comment);

    tap& tap_;
    svf_writer& svf_;
    const jtag_part& part_;
    padding instruction_;
    padding data_;
};

} // namespace zolt::jtag
