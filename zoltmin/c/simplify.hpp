// A quick clean-up of a cover by the recursion of the complement: split, simplify the halves, merge. It needs no
// off-set and finds no primes, but it can shrink a cover of minterms a long way before the real work starts.
#pragma once

#include "zoltmin/c/cube_list.hpp"
#include "zoltmin/c/trace.hpp"

namespace zolt::engine {

/// A cover of the same points with no more cubes.
cover simplify(cube_list list, const tracer& trace = {});

struct simplified_pair {
    cover simplified;
    cover complement;
};

/// `simplify` and the complement in one recursion.
simplified_pair simplify_complement(cube_list list, const tracer& trace = {});

} // namespace zolt::engine
