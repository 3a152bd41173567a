// The text of an annotated PLA file.
#pragma once

#include "zoltmin/stage/annotated_pla.hpp"

namespace zolt::minimiser {

/// Writes the on-set. With `for_reading_by_eye` the labels also stand above their columns and every fifth column is
/// ruled; no program reads that form.
std::string annotated_pla_text(const annotated_pla& pla, bool for_reading_by_eye);

} // namespace zolt::minimiser
