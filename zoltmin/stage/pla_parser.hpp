// The grammar of an annotated PLA file. Line ends count only for the '#' lines.
//
//     file     = header+ matrix+ ".p" NUMBER (CUBE CUBE)* ".e"
//     header   = KEY text | ("PIN" | "NODE") NUMBER? entry* | "GROUP" NUMBER? NAME NAME+
//     entry    = NAME sign (":" NUMBER)? ("/" NAME)?
//     matrix   = ".type" NAME | ".i" NUMBER | ".o" NUMBER | ".phase" NUMBER | ".ilb" input* | ".ob" output*
//     input    = NAME SUFFIX? sign
//     output   = NAME SUFFIX? (".X1" | ".X2")? sign ("%" | "@")? attribute*
//     sign     = ("+" | "-")?
#pragma once

#include "zoltmin/stage/annotated_pla.hpp"

namespace zolt::minimiser {

/// What it gives has type f or fr and a label for every column. Anything else ends the run.
annotated_pla parse_annotated_pla(std::string_view text, const std::string& file_name, support::reporter& log,
                                  std::ostream& console);

} // namespace zolt::minimiser
