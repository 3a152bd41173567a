/*
 * Finds a cheap set of columns that covers all rows, by a recursive search whose nodes each own a
 * matrix of open rows and the columns chosen so far. Every node is first simplified, then either
 * cut off by its bound, reduced by Gimpel's rule, finished, divided into blocks, or branched on. A
 * result travels back up as a complete solution for that node, or as nothing when none is cheaper
 * than the bound. The counters shared by all nodes serve only the traces, and the final solution
 * is checked against the untouched input.
 */
#include "zoltmin/c/mincov.hpp"

#include "lib/support/text.hpp"

namespace zolt::engine {

namespace {

struct cover_solution {
    index_list columns;
    int cost = 0;
};

/// The best solution below a node; nothing when there is none cheaper than the node's bound.
using outcome = std::optional<cover_solution>;

// Passed by value, so a branch can delete rows and columns without disturbing its sibling. The
// bound limits the whole cost of the node, `chosen` included.
struct search_node {
    sparse_matrix matrix; ///< the rows still to be covered
    cover_solution chosen;
    int lower_bound;
    int bound; ///< only solutions cheaper than this are of interest
    int depth;
};

/// A row of just two columns, of which `narrow` covers just one other row.
struct gimpel_pattern {
    int row;
    int narrow;
    int wide;
    int other_row;
};

// Takes the first match in row order. If row 4 holds columns 2 and 7, and column 2 lies in rows 4
// and 9, the pattern is row 4, narrow 2, wide 7, other row 9.
std::optional<gimpel_pattern> find_gimpel_pattern(const sparse_matrix& matrix) {
    for (int row = 0; row < matrix.row_end(); ++row) {
        const index_view cols = matrix.row(row);
        if (cols.size() != 2)
            continue;
        for (const int side : {0, 1})
            if (const index_view rows = matrix.col(cols[side]); rows.size() == 2)
                return gimpel_pattern{row, cols[side], cols[1 - side], rows[0] == row ? rows[1] : rows[0]};
    }
    return std::nullopt;
}

class covering_search {
public:
    explicit covering_search(const mincov_options& options) : options_(options), weights_(options.weights) {}

    cover_solution run(const sparse_matrix& matrix) {
        // One more than the cost of taking every column, so that even this most wasteful cover is
        // below the bound. Three columns of weight 1 give 4.
        int beyond_any_cover = 1;
        for (const int col : matrix.col_numbers())
            beyond_any_cover += weights_.of(col);
        outcome best = solve({matrix, {}, 0, beyond_any_cover, 0});
        if (!best || !check_cover_solution(matrix, best->columns))
            throw internal_error::fatal("mincov: internal error -- cover verification failed\n", {__FILE__, __LINE__});
        if (options_.trace_depth > 0)
            trace_summary(matrix, *best);
        return std::move(*best);
    }

private:
    outcome solve(search_node node) {
        ++nodes_;
        max_depth_ = std::max(max_depth_, node.depth);
        pick_essential_columns(node);
        // Must come first: simplifying stops early once the cost reaches the bound, and the matrix
        // may then be only partly reduced.
        if (node.chosen.cost >= node.bound)
            return std::nullopt;
        // The rule charges exactly 1 for whichever of its two columns is taken later, which is
        // right only when all columns cost the same.
        if (weights_.is_uniform())
            if (const auto pattern = find_gimpel_pattern(node.matrix))
                return gimpel_step(std::move(node), *pattern);

        const independent_rows independent = maximal_independent_set(node.matrix, weights_);
        // Rows of the independent set share no column, so each needs one of its own and their
        // costs add up. The older bound is kept if it is higher.
        node.lower_bound = std::max(node.lower_bound, node.chosen.cost + independent.cost);
        if (node.depth == 0)
            root_lower_bound_ = node.lower_bound + gimpel_nesting_;

        if (node.lower_bound >= node.bound) {
            trace_node(node, "bounded\n");
            return std::nullopt;
        }
        // Nothing is left to cover, and the test above has shown that the chosen columns cost less
        // than the bound.
        if (node.matrix.empty()) {
            trace_leaf(node);
            return std::move(node.chosen);
        }
        if (auto blocks = block_partition(node.matrix))
            return solve_blocks(std::move(node), std::move(blocks->first), std::move(blocks->second));
        const int pick = select_column(node.matrix, weights_, independent.rows).value();
        return branch(std::move(node), pick);
    }

    void add(cover_solution& solution, int col) const {
        list_insert(solution.columns, col);
        solution.cost += weights_.of(col);
    }

    void accept(search_node& node, int col) const {
        add(node.chosen, col);
        // The column is looked up afresh each time, because deleting a row also takes an element
        // out of it.
        while (!node.matrix.col(col).empty())
            node.matrix.delete_row(node.matrix.col(col).back());
    }

    void pick_essential_columns(search_node& node) const {
        // Each rule can make work for the others: a deleted column may leave a row with one
        // choice, and a deleted row may make one column dominate another. The loop ends after a
        // round that changes nothing.
        for (bool changed = true; changed;) {
            changed = col_dominance(node.matrix, weights_) > 0;
            // Collected first and accepted afterwards, since accepting a column deletes rows of
            // the matrix that is being scanned.
            index_list essential;
            for (int row = 0; row < node.matrix.row_end(); ++row)
                if (const index_view cols = node.matrix.row(row); cols.size() == 1)
                    list_insert(essential, cols.front());
            for (const int col : essential) {
                accept(node, col);
                if (node.chosen.cost >= node.bound)
                    return;
            }
            changed |= !essential.empty();
            changed |= row_dominance(node.matrix) > 0;
        }
    }

    /// Exactly one of the pattern's two columns is needed, so it is paid for now and chosen afterwards: the wide one if
    /// the rest of the solution covers the other row, which is the only use of the narrow one.
    outcome gimpel_step(search_node node, const gimpel_pattern& pattern) {
        sparse_matrix& matrix = node.matrix;
        index_list alternatives(matrix.row(pattern.other_row).begin(), matrix.row(pattern.other_row).end());
        list_remove(alternatives, pattern.narrow);

        // The row numbers are copied because the loop changes the matrix they come from.
        for (const int row : index_list(matrix.col(pattern.wide).begin(), matrix.col(pattern.wide).end()))
            matrix.insert_row(row, alternatives);
        matrix.delete_col(pattern.narrow);
        matrix.delete_col(pattern.wide);
        matrix.delete_row(pattern.row);
        matrix.delete_row(pattern.other_row);

        // The column already paid for is not in the node's cost, so both limits drop by 1. With a
        // bound of 6 the rest must cost less than 5, which makes less than 6 once the column is
        // added.
        --node.lower_bound;
        --node.bound;
        ++gimpel_count_;
        ++gimpel_nesting_;
        outcome best = solve(std::move(node));
        --gimpel_nesting_;
        if (best)
            add(*best, list_intersects(alternatives, best->columns) ? pattern.wide : pattern.narrow);
        return best;
    }

    // The block with fewer columns is solved first, so that a failure there saves the work on the
    // larger one.
    outcome solve_blocks(search_node node, sparse_matrix smaller, sparse_matrix larger) {
        if (smaller.col_count() > larger.col_count())
            std::swap(smaller, larger);
        trace_node(node, "comp %d %d\n", smaller.row_count(), larger.row_count());
        ++node.depth;

        ++component_count_;
        ++component_nesting_;
        // With a bound of 10 and 3 already spent, the block must cost less than 7. Its lower bound
        // starts again at 0, because the node's own bound speaks for both blocks together.
        const outcome part = solve({std::move(smaller), {}, 0, node.bound - node.chosen.cost, node.depth});
        --component_nesting_;
        if (!part)
            return std::nullopt;
        for (const int col : part->columns)
            add(node.chosen, col);
        // The first block's columns are now part of `chosen`, so the node goes on as an ordinary
        // one with the larger block as its matrix.
        node.matrix = std::move(larger);
        return solve(std::move(node));
    }

    outcome solve_with(search_node node, int col) {
        accept(node, col);
        return solve(std::move(node));
    }

    outcome branch(search_node node, int pick) {
        trace_node(node, "pick=%d\n", pick);
        ++node.depth;
        if (options_.search == strategy::heuristic)
            return solve_with(std::move(node), pick);

        // The node is copied here, because the attempt without the column needs it unchanged.
        outcome with = solve_with(node, pick);
        // No solution can cost less than the lower bound, so the second attempt would be wasted.
        if (with && with->cost == node.lower_bound)
            return with;
        // From here on only a strictly cheaper solution counts, and on a tie the one with the
        // column is returned.
        if (with)
            node.bound = std::min(node.bound, with->cost);
        // Rows with a single column were settled before branching, so no row loses its last column
        // here.
        node.matrix.delete_col(pick);
        outcome without = solve(std::move(node));
        return without && (!with || without->cost < with->cost) ? without : with;
    }

    template <class... Numbers>
    void trace_node(const search_node& node, const char* verdict, Numbers... numbers) const {
        if (options_.trace_depth == 0 || node.depth > options_.trace_depth)
            return;
        std::ostream& out = options_.trace.out();
        out << support::format("ABSMIN[%2d]%s %3dx%3d sel=%3d bnd=%3d lb=%3d %12s ", node.depth,
                               component_nesting_ > 0 ? "*" : " ", node.matrix.row_count(), node.matrix.col_count(),
                               node.chosen.cost + gimpel_nesting_, node.bound + gimpel_nesting_,
                               node.lower_bound + gimpel_nesting_, time_text(clock_.elapsed()).c_str());
        // A verdict without numbers is written as it is and not treated as a format.
        if constexpr (sizeof...(numbers) == 0)
            out << verdict;
        else
            out << support::format(verdict, numbers...);
    }

    void trace_leaf(const search_node& node) const {
        trace_node(node, "BEST\n");
        // Inside the first of two blocks the cost covers only that block, so it is not announced
        // as a solution of the whole.
        if (options_.trace_depth > 0 && component_nesting_ == 0)
            options_.trace.out() << "new 'best' solution " << node.chosen.cost + gimpel_nesting_ << " at level "
                                 << node.depth << " (time is " << time_text(clock_.elapsed()) << ")\n";
    }

    void trace_summary(const sparse_matrix& matrix, const cover_solution& best) const {
        std::ostream& out = options_.trace.out();
        if (options_.search == strategy::heuristic)
            out << "**** heuristic covering ...\nlower bound = " << root_lower_bound_ << '\n';
        // Neither count is zero, because `mincov` answers an empty matrix without starting a
        // search. For 12 elements in 4 rows and 6 columns this gives 50.
        const double percent_filled = 100.0 * matrix.element_count() / matrix.row_count() / matrix.col_count();
        out << support::format("matrix     = %d by %d with %d elements (%4.3f%%)\n", matrix.row_count(),
                               matrix.col_count(), matrix.element_count(), percent_filled)
            << "cover size = " << best.columns.size() << " elements\n"
            << "cover cost = " << best.cost << '\n'
            << "time       = " << time_text(clock_.elapsed()) << '\n'
            << "components = " << component_count_ << '\n'
            << "gimpel     = " << gimpel_count_ << '\n'
            << "nodes      = " << nodes_ << '\n'
            << "max_depth  = " << max_depth_ << '\n';
    }

    const mincov_options& options_;
    const column_weights& weights_;

    // Only the traces read these.
    stopwatch clock_;
    int nodes_ = 0;
    int max_depth_ = -1;
    int root_lower_bound_ = -1;
    int component_count_ = 0;
    int component_nesting_ = 0;
    int gimpel_count_ = 0;
    // Gimpel columns paid for but not yet added to a solution. The traces add this number to costs
    // and bounds, to show them on the scale of the full problem.
    int gimpel_nesting_ = 0;
};

} // namespace

index_list mincov(const sparse_matrix& matrix, const mincov_options& options) {
    if (matrix.empty())
        return {};
    return covering_search(options).run(matrix).columns;
}

bool check_cover_solution(const sparse_matrix& matrix, index_view columns) {
    const index_list rows = matrix.row_numbers();
    return std::all_of(rows.begin(), rows.end(), [&](int row) { return list_intersects(matrix.row(row), columns); });
}

bit_set family_min_cover(const set_array& family) {
    sparse_matrix matrix;
    // An empty set inserts nothing and so makes no demand, and a family of only empty sets gives
    // an empty result.
    for (int row = 0; row < family.size(); ++row)
        for_each_element(family[row], [&](int element) { matrix.insert(row, element); });
    bit_set chosen(family.bits_per_set());
    for (const int element : mincov(matrix))
        chosen.insert(element);
    return chosen;
}

} // namespace zolt::engine
