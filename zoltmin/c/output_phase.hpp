// An output is built either as a sum of products of its on-set, or as one of its off-set with an inverter behind it.
#pragma once

#include "zoltmin/c/pla_record.hpp"

namespace zolt::engine {

/// Exchanges the on-set and the off-set of each output that the record's phase marks as complemented, so that `on` is
/// what has to be covered. The record must have a phase. Throws `cover_too_large`, and then changes nothing.
void apply_output_phase(pla_record& pla);

} // namespace zolt::engine
