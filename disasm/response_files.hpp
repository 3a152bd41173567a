// Response files: a word @name of the command line stands for the words of that file, which may hold further ones.
#pragma once

#include "disasm/messages.hpp"
#include "lib/support/program.hpp"

#include <optional>

namespace zolt::disasm {

/// Why a response file cannot be read; the message names the file.
using failure_reason = support::message_taking<"s">;

struct response_failure {
    failure_reason reason;
    std::string file;
};

struct command_line {
    support::arguments words;                ///< up to the failure, if there is one
    std::vector<std::string> response_files; ///< all that were read
    std::optional<response_failure> failure;
};

command_line expand_response_files(const support::arguments& words);

} // namespace zolt::disasm
