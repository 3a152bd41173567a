#pragma once

#include "compiler/messages.hpp"
#include "lib/support/message_check.hpp"
#include "lib/support/program.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zolt::compiler {

/// A warning about the command line, which waits until there is a log to print it in.
struct complaint {
    support::message_taking<"s"> what;
    std::string subject;
};

/// The files that a command line names, with their default names and extensions filled in.
struct command_line {
    std::optional<std::string> source;
    std::optional<std::string> listing;
    std::optional<std::string> log;
    std::optional<std::string> tree; ///< nothing for the default tree
    std::vector<complaint> ignored_words;
};

command_line parse_command_line(const support::arguments& words);

} // namespace zolt::compiler
