// Input pairing. With a two-bit decoder in front of the array, one product term can accept any subset of the four
// combinations of two inputs, an exclusive-or for instance. The pair then acts as one variable with four parts, for
// the combinations 11, 10, 01 and 00 in that order.
#pragma once

#include "zoltmin/c/pla_record.hpp"

#include <ostream>

namespace zolt::engine {

/// Rewrites the record for `pla.pairing`. The paired inputs leave the binary variables, and one variable for each pair
/// comes in front of the output variable. A new part is labelled with the decoder line that is low for it.
void pair_inputs(pla_record& pla);

/// "pair is (1 2) (3 4)" and a line end.
void pairing_print(std::ostream& out, const input_pairing& pairing);

} // namespace zolt::engine
