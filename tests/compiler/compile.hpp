// Compiles a source in memory, with message texts that show their numbers.
#pragma once

#include "lib/tree/design.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zolt::test {

inline const std::string full_header = "TITLE;\nPATTERN;\nREVISION;\nAUTHOR;\nCOMPANY;\nDATE;\n";

struct compiled {
    std::optional<tree::design> design; ///< as the reader gives it back from the written tree
    /// In the order printed: "E60@2:5" is error 60 at line 2, column 5, and W a warning; a bare number has no place.
    std::string messages;
    std::string log;
    std::string name_map;
};

/// Besides the installed devices there is NOPWR8, with 8 pins, 2 nodes and no known supply pins.
compiled compile(std::string_view source);

/// Compiles a source behind a full header, whose lines do not count in `messages`.
compiled compile_body(const std::string& body);

} // namespace zolt::test
