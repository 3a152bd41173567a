/*
 * Sorts the cubes of a cover into essential, totally redundant and partially redundant, then picks
 * among the last group by solving a covering table. The marking step drives it: the split
 * classifies, a recursive tautology check builds the rows, and mincov chooses columns. Columns are
 * numbered by the cubes' indices in the original cover, so the chosen ones can be marked directly.
 */
#include "zoltmin/c/irredundant.hpp"

#include "lib/support/text.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/list_split.hpp"
#include "zoltmin/c/mincov.hpp"
#include "zoltmin/c/tautology.hpp"

namespace zolt::engine {

namespace {

/// Adds the rows for the pieces of one doubtful cube. The doubtful cubes before it count as sure: their own rows see
/// to it that their points are covered one way or another.
class piece_recorder {
public:
    piece_recorder(const cube_class& doubtful, int position, sparse_matrix& table, const tracer& trace)
        : doubtful_(doubtful), position_(position), table_(table), trace_(trace) {}

    // Ends without a row when a cube that is sure to stay, or counts as such, fills the whole
    // piece. A doubtful cube that fills it is no reason to stop, because it may yet be dropped.
    void find_tautology(cube_list list, int level) const {
        if (trace_.wants(trace_bit::tautology))
            cube_list_trace(trace_, list, "FIND_TAUTOLOGY", level);
        const auto surely_covers = [&](set_view cube) { return list.fills_space(cube) && !column_of(cube); };
        if (std::none_of(list.begin(), list.end(), surely_covers))
            divide(list, level);
        if (trace_.wants(trace_bit::tautology))
            trace_.out() << "exit FIND_TAUTOLOGY[" << level << "]: table is " << table_.row_count() << " by "
                         << table_.col_count() << '\n';
    }

private:
    // Empty for a cube that is not doubtful or that comes before position_. With indices {1, 4, 7}
    // and position_ 1, the first cube has no column, the second has column 4 and the third column
    // 7.
    std::optional<int> column_of(set_view cube) const {
        const std::optional<int> position = doubtful_.cubes.index_of(cube);
        if (!position || *position < position_)
            return std::nullopt;
        return doubtful_.indices[*position];
    }

    void divide(cube_list& list, int level) const {
        while (true) {
            // Counted anew in each pass, because unate_reduction changes the list. The loop ends
            // in a row once the list is unate, or in a split when no unate variable is left, and
            // then each half looks for its own rows.
            const column_counts& counts = list.count_columns();
            if (counts.is_unate())
                return add_row(list);
            if (counts.vars_unate == 0) {
                const binate_split split = binate_split_select(list, counts, trace_, trace_bit::tautology);
                find_tautology(list.var_cofactor(split.left, split.var), level + 1);
                find_tautology(list.var_cofactor(split.right, split.var), level + 1);
                return;
            }
            unate_reduction(list, counts, trace_);
        }
    }

    /// A unate list covers its space only by a cube that fills it alone.
    void add_row(const cube_list& list) const {
        const int row = table_.row_end();
        // The cube covers each of its own pieces, so its column goes in first and no row is left
        // empty.
        table_.insert(row, doubtful_.indices[position_]);
        // The call to value relies on find_tautology, which turns back a list where a cube without
        // a column fills the space.
        for (const set_view cube : list)
            if (list.fills_space(cube))
                table_.insert(row, column_of(cube).value());
    }

    const cube_class& doubtful_;
    int position_;
    sparse_matrix& table_;
    const tracer& trace_;
};

void trace_progress(const tracer& trace, int first, const char* second_name, int second, int to_go,
                    const stopwatch& clock) {
    if (trace.wants(trace_bit::irredundant_detail))
        trace.out() << "IRRED1: zr=" << first << ' ' << second_name << '=' << second << " to-go=" << to_go
                    << " time=" << time_text(clock.elapsed()) << '\n';
}

// For example, 10 cubes with 6 essential, 1 totally and 3 partially redundant, of which 2 are
// chosen, print R=4 and Final=8.
void trace_outcome(const tracer& trace, int cube_count, const redundancy_classes& classes, int chosen) {
    const int essential = classes.essential.cubes.size();
    const int totally = classes.totally_redundant.cubes.size();
    const int partially = classes.partially_redundant.cubes.size();
    trace.out() << support::format("# IRRED: F=%d E=%d R=%d Rt=%d Rp=%d Rc=%d Final=%d Bound=0\n", cube_count,
                                   essential, totally + partially, totally, partially, chosen, essential + chosen);
}

} // namespace

redundancy_classes irred_split(const cube_layout& layout, const cover& cubes, const cover& dc, const tracer& trace) {
    const stopwatch clock;
    const cube_class none(layout.part_count());
    redundancy_classes classes{none, none, none};

    index_list redundant;
    const cube_list everything(layout, cubes, dc);
    for (int i = 0; i < cubes.size(); ++i) {
        if (cube_covered_by_list(everything, cubes[i], trace))
            redundant.push_back(i);
        else
            classes.essential.add(cubes[i], i);
        trace_progress(trace, static_cast<int>(redundant.size()), "ze", classes.essential.cubes.size(),
                       cubes.size() - i - 1, clock);
    }

    // The second pass has to wait until all essential cubes are known. A cube that they and dc
    // cover is totally redundant and takes no further part in the choice, while the others stay
    // doubtful.
    const cube_list sure(layout, classes.essential.cubes, dc);
    int to_go = static_cast<int>(redundant.size());
    for (const int i : redundant) {
        const bool covered = cube_covered_by_list(sure, cubes[i], trace);
        (covered ? classes.totally_redundant : classes.partially_redundant).add(cubes[i], i);
        trace_progress(trace, classes.partially_redundant.cubes.size(), "zrt", classes.totally_redundant.cubes.size(),
                       --to_go, clock);
    }
    return classes;
}

sparse_matrix irred_table(const cube_layout& layout, const redundancy_classes& classes, const cover& dc,
                          const tracer& trace) {
    constexpr int rows_between_prunings = 1000;
    const stopwatch clock;
    const cover& doubtful = classes.partially_redundant.cubes;
    // The totally redundant cubes are left out, since the essential ones and dc already cover
    // their points.
    const cube_list list(layout, dc, classes.essential.cubes, doubtful);
    const bool traced = trace.wants(trace_bit::irredundant_detail);

    sparse_matrix table;
    int rows_after_pruning = 0;
    for (int i = 0; i < doubtful.size(); ++i) {
        piece_recorder(classes.partially_redundant, i, table, trace).find_tautology(list.cofactor(doubtful[i]), 0);
        if (traced)
            trace.out() << support::format("IRRED1: %d of %d to-go=%d, table=%dx%d time=%s\n", i, doubtful.size(),
                                           doubtful.size() - i, table.row_count(), table.col_count(),
                                           time_text(clock.elapsed()).c_str());
        // This counts growth since the last pruning, not the total: after a pruning down to 300
        // rows, the next comes once the table passes 1300. A row that contains another is met
        // whenever the smaller one is, so it can go.
        if (table.row_count() - rows_after_pruning > rows_between_prunings) {
            row_dominance(table);
            rows_after_pruning = table.row_count();
            if (traced)
                trace.out() << "IRRED1: delete redundant rows, now " << table.row_count() << 'x' << table.col_count()
                            << '\n';
        }
    }
    return table;
}

std::vector<bool> irred_mark(const cube_layout& layout, cover& cubes, const cover& dc, const tracer& trace) {
    const redundancy_classes classes = irred_split(layout, cubes, dc, trace);
    const index_list chosen = mincov(irred_table(layout, classes, dc, trace));

    std::vector<bool> stays(cubes.size());
    const cube_class& essential = classes.essential;
    for (int k = 0; k < essential.cubes.size(); ++k) {
        const set_view p = essential.cubes[k];
        const set_view p1 = cubes[essential.indices[k]];
        if (!(p1 == p))
            throw internal_error::assertion("setp_equal(p1, p)", {__FILE__, __LINE__});
        stays[essential.indices[k]] = true;
    }
    // This must run before the chosen cubes are marked, so that rel_essential is set for the
    // essential cubes alone.
    for (int i = 0; i < cubes.size(); ++i)
        cubes.flags(i).rel_essential = stays[i];
    for (const int i : chosen)
        stays[i] = true;

    if (trace.wants(trace_bit::irredundant))
        trace_outcome(trace, cubes.size(), classes, static_cast<int>(chosen.size()));
    return stays;
}

cover irredundant(const cube_layout& layout, cover cubes, const cover& dc, const tracer& trace) {
    cubes.keep_only(irred_mark(layout, cubes, dc, trace));
    return cubes;
}

} // namespace zolt::engine
