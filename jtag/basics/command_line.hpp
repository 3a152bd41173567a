// The command line.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace zolt::jtag {

/// The bits of the number given with -z.
enum class debug : unsigned {
    details = 0x1,
    checks = 0x2, ///< with `status`: the port, the timer and every settling pass are reported
    status = 0x4,
    keep_going = 0x8,
    report_in_blocks = 0x10,
    retain_programming = 0x20,
    port_trace = 0x40,
    trace_without_tdo = 0x80,
    quiet = 0x200,
    no_preload = 0x400,
    binary_svf = 0x800,
    trst_on_reset = 0x1000,
};

class debug_bits {
public:
    explicit debug_bits(unsigned value = 0) : value_(value) {}

    bool has(debug bit) const { return (value_ & static_cast<unsigned>(bit)) != 0; }
    bool reports_internals() const { return has(debug::checks) && has(debug::status); }

private:
    unsigned value_;
};

enum class svf_mode { off, all, programming_only };

enum class radix : char { binary = 'B', octal = 'O', hexadecimal = 'H' };

struct options {
    std::string chain_file;
    std::string log_file;
    bool condense = false;
    std::optional<radix> genrad; ///< implies `condense`
    bool use_condensed = false;
    svf_mode svf = svf_mode::off;
    debug_bits debug;

    std::string svf_file() const;
    bool asks_for_usage() const { return chain_file.empty() || (condense && use_condensed); }
};

/// A mistake on the command line; the text is for standard error.
struct option_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Throws `option_error`, or `fatal_error` for a missing file name.
options parse_command_line(std::span<const std::string> arguments);

std::string usage_text();

} // namespace zolt::jtag
