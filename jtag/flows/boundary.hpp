// Between the states of pins, written as JEDEC symbols, and the cells of the boundary-scan register. Cell n is the
// n-th bit of a scan.
#pragma once

#include "jtag/input/part_type.hpp"

namespace zolt::jtag {

/// The register contents that hold each pin in its preset state while the part is programmed.
bits preset_cells(const part_type& type, std::string_view preset);

bool output_enabled(const part_type& type, const vector_pin& pin, const bits& cells);

/// Sets the input cells of the pins that `states` drives. An open input takes `x_default`; one that is an output
/// keeps what it captured from its own pad.
void drive_inputs(const part_type& type, std::string_view states, bool x_default, bits& cells);

/// Updates `states` from a capture. `symbols` is the vector that is being applied.
void compute_states(const part_type& type, std::string_view symbols, bool x_default, const bits& captured,
                    std::string& states);

} // namespace zolt::jtag
