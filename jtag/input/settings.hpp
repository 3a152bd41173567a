// The settings file, zoltpro.stf: where the part files lie, which port the cable is on, and the timer's step.
#pragma once

#include "jtag/basics/run_files.hpp"

#include <optional>
#include <string>

namespace zolt::jtag {

struct programmer_settings {
    std::string device_data;
    std::string port = "lpt1:";
    int timer_res = 0; ///< milliseconds; 0 stands for the clock's own resolution

    /// A part file in the current directory, else in `device_data`.
    std::optional<std::string> find_part_file(const std::string& name) const;

    /// From 1. Fatal when `port` names none.
    int port_number() const;
};

/// Reads the first settings file in the current directory, beside the program, or in /etc. Without one the part files
/// are looked for beside the program.
programmer_settings read_settings(input_list& inputs);

} // namespace zolt::jtag
