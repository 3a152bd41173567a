// The formats of `pla_write` other than the PLA format itself. Parts without a label get a made-up one.
#pragma once

#include "zoltmin/c/pla_record.hpp"

#include <ostream>

namespace zolt::engine {

/// One column for every part, with the parts of each input grouped.
void pla_write_grouped(std::ostream& out, const pla_record& pla);

struct equation_style {
    char conjunction;
    char negation;
};

/// A sum of products for each output. All inputs must be binary.
void pla_write_equations(std::ostream& out, const pla_record& pla, equation_style style);

/// A state table: in each cube a multiple-valued input has one value, none or all of them.
void pla_write_kiss(std::ostream& out, const pla_record& pla);

/// For each multiple-valued input, the groups of values that the cubes use and how often. An encoding that keeps each
/// group in a subcube keeps the cover as small as it is. `form` is one of the two constraint types.
void pla_write_constraints(std::ostream& out, const pla_record& pla, pla_type form);

} // namespace zolt::engine
