// The run in the Serial Vector Format. Every scan carries the bits of the whole chain, so headers and trailers stay
// empty. Every statement starts a line, since a comment runs to the end of the one before, and every TDO has its MASK,
// since a player would otherwise reuse the last one.
#pragma once

#include "jtag/basics/command_line.hpp"
#include "jtag/input/bits.hpp"

#include <string_view>

namespace zolt::jtag {

/// SVF has no statement for the enable line, so comments that a player must honour stand in for it.
enum class svf_marker { program_pulse, erase_pulse, verify_on, verify_off };

class svf_writer {
public:
    /// Writes the header. Without -s the writer drops all that it is given.
    explicit svf_writer(const options& asked);

    bool on() const { return on_; }

    void trst();
    void operation(std::string_view heading);
    void marker(svf_marker which);
    void instruction_scan(const bits& tdi, std::string_view comment);
    void data_scan(const bits& tdi, const std::optional<expected_bits>& tdo, std::string_view comment);

    /// The whole file, with its closing lines.
    std::string finish();

private:
    void line(std::string_view text);
    void scan(const char* statement, const bits& tdi, const std::optional<expected_bits>& tdo,
              std::string_view comment);
    void data_string(std::string_view prefix, const bits& data);

    bool on_;
    std::size_t bits_per_digit_;
    std::string text_;
};

} // namespace zolt::jtag
