// What can be said about a covering problem without searching it: which rows and columns do not matter, which parts
// of it are independent, what it must cost at least, and which column to try first.
#pragma once

#include "zoltmin/c/sparse_matrix.hpp"

#include <utility>

namespace zolt::engine {

/// The cost of each column, by number. Without any, every column costs 1.
struct column_weights {
    std::vector<int> by_column;

    bool is_uniform() const { return by_column.empty(); }
    int of(int col) const { return is_uniform() ? 1 : by_column[col]; }
};

/// Deletes each column whose rows another one covers at no greater cost; of two equal columns the lower one goes.
/// Gives the number deleted.
int col_dominance(sparse_matrix& matrix, const column_weights& weights);

/// Deletes each row that is covered whenever another one is; of two equal rows the higher one goes. Gives the number
/// deleted.
int row_dominance(sparse_matrix& matrix);

/// Rows of which no two share a column. Each needs a column of its own, so no cover costs less than `cost`.
struct independent_rows {
    index_list rows;
    int cost = 0;
};

independent_rows maximal_independent_set(const sparse_matrix& matrix, const column_weights& weights);

/// Among the columns of `rows`, the first that covers most for its cost, rows with few choices counting for more.
/// Every row of the matrix must have two columns or more.
std::optional<int> select_column(const sparse_matrix& matrix, const column_weights& weights, index_view rows);

/// The rows connected to the first one through shared columns, and the others; nothing when there are no others.
std::optional<std::pair<sparse_matrix, sparse_matrix>> block_partition(const sparse_matrix& matrix);

} // namespace zolt::engine
