#include "zoltmin/c/unate.hpp"

#include "zoltmin/c/containment.hpp"
#include "zoltmin/c/cover_order.hpp"
#include "zoltmin/c/set_text.hpp"

#include <limits>

namespace zolt::engine {

namespace {

bit_set singleton(int bits, int element) {
    return bit_set::range(bits, element, element + 1);
}

set_array abs_rows_disjoint_from(const set_array& rows, set_view columns) {
    set_array result(rows.bits_per_set(), rows.size());
    for (const set_view row : rows)
        if (setp_no_overlap(row, columns))
            result.add(row);
    return result;
}

struct shortest_rows {
    int length;
    bit_set columns;
};

shortest_rows find_shortest_rows(const set_array& rows) {
    shortest_rows shortest{std::numeric_limits<int>::max(), bit_set(rows.bits_per_set())};
    for (const set_view row : rows) {
        const int length = set_count(row);
        if (length < shortest.length)
            shortest = {length, bit_set(row)};
        else if (length == shortest.length)
            shortest.columns |= row;
    }
    return shortest;
}

/// The candidate that meets the most rows, short rows counting for more. Every row has two columns or more.
int abs_select_restricted(const set_array& rows, set_view candidates) {
    constexpr int weight_scale = 1024;
    std::vector<int> totals(rows.bits_per_set());
    for (const set_view row : rows)
        set_add_to_counts(row & candidates, totals, weight_scale / (set_count(row) - 1));

    int best = -1;
    for_each_element(candidates, [&](int column) {
        if (best < 0 || totals[column] > totals[best])
            best = column;
    });
    return best;
}

set_array unate_complement_recur(set_array rows);

set_array meeting_sets_with(const set_array& rows, set_view columns) {
    set_array result = unate_complement_recur(abs_rows_disjoint_from(rows, columns));
    for (int i = 0; i < result.size(); ++i)
        result.replace(i, result[i] | columns);
    return result;
}

/// Sets of columns that meet every row: all the minimal ones, and some others.
set_array unate_complement_recur(set_array rows) {
    const int width = rows.bits_per_set();
    set_array result(width);
    if (rows.empty()) {
        result.add(bit_set(width));
        return result;
    }
    if (rows.size() == 1) {
        for_each_element(rows[0], [&](int column) { result.add(singleton(width, column)); });
        return result;
    }

    const shortest_rows shortest = find_shortest_rows(rows);
    if (shortest.length == 0)
        return result;
    if (shortest.length == 1)
        return meeting_sets_with(rows, shortest.columns);

    const bit_set column = singleton(width, abs_select_restricted(rows, shortest.columns));
    result = meeting_sets_with(rows, column);
    for (int i = 0; i < rows.size(); ++i)
        rows.replace(i, rows[i] - column);
    result.append(unate_complement_recur(std::move(rows)));
    return result;
}

/// A column of the unate matrix: the one part of a variable that some cube lacks.
struct unate_column {
    const variable* var;
    int part;
};

std::vector<unate_column> unate_columns(const cube_layout& layout, const column_counts& counts) {
    std::vector<unate_column> columns;
    for (const variable& var : layout.vars())
        for (int part = var.first_part; part < var.end_part(); ++part)
            if (counts.zeros_per_part[part] > 0)
                columns.push_back({&var, part});
    assert(std::ssize(columns) == counts.vars_unate);
    return columns;
}

set_array unate_matrix_from_cover(const cube_list& list, const std::vector<unate_column>& columns) {
    const int width = static_cast<int>(columns.size());
    set_array rows(width, list.size());
    for (const set_view cube : list) {
        bit_set row(width);
        for (int column = 0; column < width; ++column)
            if (!cube.has(columns[column].part))
                row.insert(column);
        rows.add(row);
    }
    return rows;
}

cover cover_from_unate_matrix(const cube_layout& layout, const set_array& sets,
                              const std::vector<unate_column>& columns) {
    cover result(layout.part_count(), sets.size());
    for (const set_view set : sets) {
        bit_set cube = layout.full_cube();
        for_each_element(set, [&](int column) {
            cube -= columns[column].var->mask;
            cube.insert(columns[column].part);
        });
        result.add(cube);
    }
    return result;
}

/// The largest sets of columns that can be left out while `row` is still met.
set_array all_but_one_of(set_view row, int width) {
    const bit_set all = bit_set::full(width);
    set_array result(width, set_count(row));
    for_each_element(row, [&](int column) { result.add(all - singleton(width, column)); });
    return result;
}

/// The largest non-empty sets of columns that can be left out while every row is still met. The factors are multiplied
/// as the digits of a binary counter carry, so that the two sides of each product are of like size.
set_array unneeded_columns(const set_array& rows, const tracer& trace) {
    struct factor {
        set_array sets;
        int level;
    };
    constexpr int traced_levels = 10;
    const stopwatch clock;
    const int width = rows.bits_per_set();
    const auto leaf_level = static_cast<int>(std::bit_width(static_cast<unsigned>(rows.size())));

    std::vector<factor> stack{{set_array(width), leaf_level}};
    stack.back().sets.add(bit_set::full(width));
    for (int i = 0; i < rows.size(); ++i) {
        factor top{all_but_one_of(rows[i], width), leaf_level};
        while (!stack.empty() && (stack.back().level == top.level || i == rows.size() - 1)) {
            const factor& below = stack.back();
            factor product{unate_family_intersect(below.sets, top.sets, intersections::all_maximal),
                           std::min(below.level, top.level) - 1};
            if (trace.wants(trace_bit::mincov) && product.level < traced_levels)
                product_trace(trace, "EXACT_MINCOV", product.level, product.sets.size(), top.sets.size(),
                              below.sets.size(), clock);
            top = std::move(product);
            stack.pop_back();
        }
        stack.push_back(std::move(top));
    }
    return std::move(stack.back().sets);
}

} // namespace

cover unate_complement(const cube_list& list, const column_counts& counts) {
    const std::vector<unate_column> columns = unate_columns(list.layout(), counts);
    return cover_from_unate_matrix(list.layout(), unate_min_complement(unate_matrix_from_cover(list, columns)),
                                   columns);
}

set_array unate_min_complement(set_array rows) {
    return cover_remove_containing(unate_complement_recur(std::move(rows)));
}

set_array exact_mincov(const set_array& rows, const tracer& trace) {
    set_array covers(rows.bits_per_set());
    if (rows.empty() || find_shortest_rows(rows).length == 0)
        return covers;

    const bit_set all = bit_set::full(rows.bits_per_set());
    for (const set_view unneeded : unneeded_columns(cover_sort_words(rows), trace))
        covers.add(all - unneeded);
    if (covers.empty())
        covers.add(all);

    if (trace.wants(trace_bit::mincov_detail)) {
        trace.out() << "MINCOV: family of all minimal coverings is\n";
        set_array_print(trace.out(), covers);
    }
    return covers;
}

set_array unate_family_intersect(const set_array& a, const set_array& b, intersections wanted) {
    int least_size = 1;
    if (wanted == intersections::largest_only)
        for (const set_view x : a)
            for (const set_view y : b)
                least_size = std::max(least_size, set_count_common(x, y));

    maximal_sets result(a.bits_per_set());
    for (const set_view x : a)
        for (const set_view y : b)
            if (set_count_common(x, y) >= least_size)
                result.add(x & y);
    return result.finish();
}

} // namespace zolt::engine
