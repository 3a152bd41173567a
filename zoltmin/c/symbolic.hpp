// Turning a group of binary signals back into the symbolic value that it encodes, such as the state of a machine, with
// one part for each value. The caller makes room for the new parts, which start at `base`.
#pragma once

#include "zoltmin/c/pla_record.hpp"

namespace zolt::engine {

/// Adds to each cube the part of every value that it allows the listed inputs to take. Throws `engine_failure` for a
/// cube that allows none.
cover symbolic_encode_cover(cover cubes, const symbolic_list& inputs, int base);

/// For each value of the listed outputs, the cubes of the on-set where the outputs have that value, with its part
/// added.
cover symbolic_output_inputs(const pla_record& pla, const symbolic_list& outputs, int base);

/// The labels for a problem whose `added` new parts were put in front of the outputs, and of whose parts only those in
/// `keep` then stayed: the inputs, the values of each list ("X0", "X1" where it names none), the outputs.
std::vector<std::string> symbolic_relabel(const pla_record& pla, const std::vector<symbolic_list>& lists, set_view keep,
                                          int added);

} // namespace zolt::engine
