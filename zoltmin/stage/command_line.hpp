// The command line. It is read whole before anything is reported, because the log that takes the complaints may be
// opened only once it is known not to be one of the run's other files.
#pragma once

#include "lib/support/program.hpp"
#include "lib/support/reporter.hpp"
#include "zoltmin/stage/messages.hpp"
#include "zoltmin/stage/options.hpp"

#include <vector>

namespace zolt::minimiser {

struct complaint {
    support::held_message what;
    support::severity level = support::severity::error;
};

struct command_line {
    bool wants_help = false;
    std::string_view program_name; ///< for the banner and the summary; it follows the mode
    run_options options;
    std::vector<complaint> complaints;
};

command_line parse_command_line(const support::arguments& words);

} // namespace zolt::minimiser
