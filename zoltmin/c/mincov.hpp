// Minimum cover: the cheapest set of columns such that every row of a matrix holds one of them.
//
// The search is branch and bound. At each node it takes the forced columns and deletes what is dominated, applies
// Gimpel's reduction, and solves independent blocks apart; only then does it branch on a column. The heuristic search
// takes that column and never goes back to try without it.
#pragma once

#include "zoltmin/c/covering_rules.hpp"
#include "zoltmin/c/set_array.hpp"
#include "zoltmin/c/trace.hpp"

namespace zolt::engine {

enum class strategy { heuristic, exact };

struct mincov_options {
    strategy search = strategy::heuristic;
    column_weights weights;
    int trace_depth = 0; ///< above 0: the nodes down to this depth are traced, and a summary follows
    tracer trace;
};

index_list mincov(const sparse_matrix& matrix, const mincov_options& options = {});

/// Whether every row holds one of the columns.
bool check_cover_solution(const sparse_matrix& matrix, index_view columns);

/// Few elements, found by the heuristic search, of which every non-empty set of the family holds one.
bit_set family_min_cover(const set_array& family);

} // namespace zolt::engine
