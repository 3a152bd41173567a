/*
 * Reduces and analyses a covering matrix in which a chosen column covers the rows it meets.
 * `col_dominance` and `row_dominance` delete from the matrix in a single pass each, and a deletion
 * by one can give the other new work. The remaining functions just read it: they find a lower
 * bound, a column to branch on, or a split into independent blocks.
 */
#include "zoltmin/c/covering_rules.hpp"

#include <algorithm>

namespace zolt::engine {

namespace {

/// The entry of `line` whose crossing line is the shortest. Whatever contains `line` lies on that one too.
template <class Crossing>
int shortest_crossing(index_view line, Crossing crossing) {
    // The line must have an entry, since the result of the search is dereferenced.
    return *std::min_element(line.begin(), line.end(),
                             [&](int a, int b) { return crossing(a).size() < crossing(b).size(); });
}

/// Whether `outer` contains `inner`; of two equal lines, the higher counts as the outer.
bool encloses(index_view outer, int outer_number, index_view inner, int inner_number) {
    // The number breaks ties, so of two equal lines exactly one encloses the other, and no line
    // encloses itself. The size test comes first and spares most subset tests that must fail.
    return std::pair(outer.size(), outer_number) > std::pair(inner.size(), inner_number) &&
           list_is_subset(inner, outer);
}

/// For each row, the rows that share a column with it, itself included.
std::vector<std::vector<int>> intersecting_rows(const sparse_matrix& matrix, index_view rows) {
    std::vector<std::vector<int>> neighbours(matrix.row_end());
    // Holds the last row that listed each row as a neighbour. Rows that share several columns are
    // thus listed once, which the counts in `maximal_independent_set` rely on, and nothing needs
    // clearing between rows.
    std::vector<int> last_met_by(matrix.row_end(), -1);
    for (const int row : rows)
        for (const int col : matrix.row(row))
            for (const int other : matrix.col(col))
                if (std::exchange(last_met_by[other], row) != row)
                    neighbours[row].push_back(other);
    return neighbours;
}

int cheapest_column(index_view row, const column_weights& weights) {
    int cheapest = weights.of(row.front());
    for (const int col : row)
        cheapest = std::min(cheapest, weights.of(col));
    return cheapest;
}

std::vector<bool> rows_connected_to(const sparse_matrix& matrix, int start) {
    std::vector<bool> row_seen(matrix.row_end());
    std::vector<bool> col_seen(matrix.col_end());
    row_seen[start] = true;
    for (std::vector<int> pending{start}; !pending.empty();) {
        const int row = pending.back();
        pending.pop_back();
        for (const int col : matrix.row(row)) {
            // Expanding a column once is enough, as that reaches all its rows.
            if (col_seen[col])
                continue;
            col_seen[col] = true;
            for (const int other : matrix.col(col)) {
                if (!row_seen[other])
                    pending.push_back(other);
                row_seen[other] = true;
            }
        }
    }
    return row_seen;
}

} // namespace

int col_dominance(sparse_matrix& matrix, const column_weights& weights) {
    const int before = matrix.col_count();
    for (const int col : matrix.col_numbers()) {
        const index_view rows = matrix.col(col);
        // A column that covers all of `rows` also meets the row with the fewest columns, so the
        // rivals can be taken from that row alone.
        const index_view rivals = matrix.row(shortest_crossing(rows, [&](int row) { return matrix.row(row); }));
        const auto dominates = [&](int rival) {
            // If column 2 has rows 1 and 4 at cost 3, a column 7 with rows 1, 4 and 6 dominates it
            // at cost 3 but not at cost 4.
            return weights.of(rival) <= weights.of(col) && encloses(matrix.col(rival), rival, rows, col);
        };
        if (std::any_of(rivals.begin(), rivals.end(), dominates))
            matrix.delete_col(col);
    }
    return before - matrix.col_count();
}

int row_dominance(sparse_matrix& matrix) {
    const int before = matrix.row_count();
    index_list implied;
    for (const int row : matrix.row_numbers()) {
        const index_view cols = matrix.row(row);
        // An empty row has no crossing line to search, and it would count as inside every longer
        // row.
        if (cols.empty())
            continue;
        implied.clear();
        // Here the larger line goes: whatever covers row 1 with columns 2 and 5 also covers row 3
        // with columns 2, 5 and 8. The rows are collected first because deleting them changes the
        // column being read.
        for (const int other : matrix.col(shortest_crossing(cols, [&](int col) { return matrix.col(col); })))
            if (encloses(matrix.row(other), other, cols, row))
                implied.push_back(other);
        for (const int other : implied)
            matrix.delete_row(other);
    }
    return before - matrix.row_count();
}

// Greedy: takes the row that meets the fewest remaining candidates, then excludes all rows that
// share a column with it. Every row must have a column. The chosen row is its own neighbour, so it
// leaves the candidates too and the loop ends.
independent_rows maximal_independent_set(const sparse_matrix& matrix, const column_weights& weights) {
    index_list candidates = matrix.row_numbers();
    const std::vector<std::vector<int>> neighbours = intersecting_rows(matrix, candidates);
    std::vector<bool> excluded(matrix.row_end());
    std::vector<int> candidates_met(matrix.row_end());
    for (const int row : candidates)
        candidates_met[row] = static_cast<int>(neighbours[row].size());

    independent_rows result;
    while (!candidates.empty()) {
        const int chosen = *std::min_element(candidates.begin(), candidates.end(),
                                             [&](int a, int b) { return candidates_met[a] < candidates_met[b]; });
        list_insert(result.rows, chosen);
        // No column can serve two of these rows, so their cheapest columns add up: 3 for a row
        // with costs 3 and 5, plus 2 for another, gives a bound of 5.
        result.cost += cheapest_column(matrix.row(chosen), weights);
        for (const int row : neighbours[chosen]) {
            // A row excluded earlier has already been taken off its neighbours' counts.
            if (excluded[row])
                continue;
            excluded[row] = true;
            for (const int other : neighbours[row])
                --candidates_met[other];
        }
        std::erase_if(candidates, [&](int row) { return excluded[row]; });
    }
    return result;
}

std::optional<int> select_column(const sparse_matrix& matrix, const column_weights& weights, index_view rows) {
    index_list candidates;
    for (const int row : rows)
        for (const int col : matrix.row(row))
            list_insert(candidates, col);

    std::optional<int> best;
    double best_merit = -1;
    for (const int col : candidates) {
        // Rounding can break a tie, so the order of this sum shows in the result.
        double merit = 0;
        // A row with 2 columns adds 1 and a row with 3 adds 0.5, so a column with both and cost 3
        // has merit 0.5. All rows of the column count, not just those in `rows`.
        for (const int row : matrix.col(col))
            merit += 1.0 / static_cast<double>(matrix.row(row).size() - 1);
        merit /= weights.of(col);
        // The strict comparison keeps the earlier candidate on a tie.
        if (merit > best_merit) {
            best = col;
            best_merit = merit;
        }
    }
    return best;
}

std::optional<std::pair<sparse_matrix, sparse_matrix>> block_partition(const sparse_matrix& matrix) {
    const index_list rows = matrix.row_numbers();
    if (rows.empty())
        return std::nullopt;
    const std::vector<bool> connected = rows_connected_to(matrix, rows.front());
    // `connected` is indexed by row number, and numbers without a row stay false, so the count can
    // be compared with the number of rows.
    if (std::count(connected.begin(), connected.end(), true) == matrix.row_count())
        return std::nullopt;

    std::pair<sparse_matrix, sparse_matrix> blocks;
    // Rows keep their numbers and their column numbers, so the same weights apply to both blocks.
    // The second block may fall apart further.
    for (const int row : rows)
        (connected[row] ? blocks.first : blocks.second).insert_row(row, matrix.row(row));
    return blocks;
}

} // namespace zolt::engine
