// Minimising each output on its own, as a device needs whose product terms cannot be shared between outputs.
#pragma once

#include "zoltmin/c/mincov.hpp"
#include "zoltmin/c/minimizer.hpp"
#include "zoltmin/c/pla_record.hpp"

namespace zolt::engine {

/// `minimize_cover` or `exact_minimization`.
cover minimize_by(strategy how, minimizer& run, const cube_layout& layout, const cover& on, const cover& dc,
                  const cover& off);

/// `pla.on` becomes the covers of the outputs one after another, each cube driving one output.
void minimize_each_output(minimizer& run, pla_record& pla, strategy how = strategy::heuristic);

/// The same, but each output's off-set is minimised too. Where that has fewer cubes, and at least one, it is kept
/// instead, and the output's bit in `pla.phase` is toggled. `pla.dc` and `pla.off` stay as they are, and so does the
/// whole record when this throws.
void minimize_both_phases(minimizer& run, pla_record& pla, strategy how = strategy::heuristic);

/// The cubes that drive `output`, each made to drive all outputs.
cover output_cover_extract(const cube_layout& layout, const cover& cubes, int output);

/// The cubes, each made to drive `output` alone.
cover output_cover_restore(const cube_layout& layout, cover cubes, int output);

} // namespace zolt::engine
