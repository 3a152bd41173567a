// What the results files have in common, and the report of an ID code or USERCODE.
#pragma once

#include "jtag/flows/part_job.hpp"

namespace zolt::jtag {

/// The program and the design; `part_label` is the part's name or its BSDL file.
std::string report_head(const jtag_part& part, const std::string& part_label);

enum class counts { always, unless_zero };

std::string summary_text(long errors, long warnings, counts shown);

/// These write the results file afresh.
bool report_idcode(part_job& job, const bits& code);
void report_usercode(part_job& job, const bits& code);

} // namespace zolt::jtag
