// The command line:  zoltjed <fuse map> [option ...]
#pragma once

#include "lib/support/program.hpp"

namespace zolt::disasm {

struct options {
    std::string input;
    std::string device;    ///< -dev, in upper case; empty to take it from the fuse map
    std::string placement; ///< -plc
    std::string source;    ///< -zb2
    std::string log;       ///< -log; empty for the console
    std::string rewrite;   ///< -jdm; empty to disassemble

    bool all_active_high = false;   ///< -ip
    bool ignore_node_names = false; ///< -in
    bool check_floating = false;    ///< -z
};

/// `words` has its response files expanded, and is not empty. Unknown words are passed over.
options parse_command_line(const support::arguments& words);

} // namespace zolt::disasm
