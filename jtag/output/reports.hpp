// What the results files have in common, and the report of an ID code or USERCODE.
#pragma once

#include "jtag/input/chain.hpp"

namespace zolt::jtag {

/// The program and the design; `part_label` is the part's name or its BSDL file.
std::string report_head(const jtag_part& part, const std::string& part_label);

enum class counts { always, unless_zero };

std::string summary_text(long errors, long warnings, counts shown);

/// The results file of a part whose ID code was read, with the code that it should have had when the two differ. These
/// two also show the code among the details.
std::string idcode_report(const jtag_part& part, const bits& code, console& out);

/// With -z 4 the USERCODE is also given as text and in hexadecimal.
std::string usercode_report(const jtag_part& part, const bits& code, debug_bits debug, console& out);

} // namespace zolt::jtag
