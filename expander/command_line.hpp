//     zoltexp [tree] [-tre [output tree]] [-log [file]] [-t] [-dt] [-1eqn]
#pragma once

#include "expander/target_device.hpp"
#include "lib/files/input.hpp"
#include "lib/support/program.hpp"

namespace zolt::expander {

constexpr std::string_view program_name = "ZOLTEXP";

struct command_line {
    std::string input; ///< as it is spelled on disk
    files::named_by input_named_by = files::named_by::program;
    std::string output;
    std::string log; ///< empty for the console
    register_choice registers = register_choice::d;
    /// The first word that has no meaning. It is reported once the log is open.
    std::optional<std::string> stray_word;
};

command_line parse_command_line(const support::arguments& words);

} // namespace zolt::expander
