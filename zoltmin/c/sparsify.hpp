// The last step, for a cover with several outputs. A prime drives every output it can, but each connection costs a
// transistor. So each cube loses the outputs that other cubes see to, and its inputs are then expanded again, which
// the smaller set of outputs may now allow. Other multiple-valued variables are thinned in the same way.
#pragma once

#include "zoltmin/c/minimizer.hpp"

namespace zolt::engine {

cover sparsify(minimizer& run, const cube_layout& layout, cover cubes, const cover& dc, const cover& off);

/// Removes the redundant parts of the multiple-valued variables, and the cubes that are left with none.
cover sparse_reduce(const cube_layout& layout, cover cubes, const cover& dc, const tracer& trace = {});

} // namespace zolt::engine
