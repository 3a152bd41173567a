/*
 * Shrinks the cubes of a cover one after another against a single list of that cover and the
 * don't-care set. For each cube, `reduce_one_cube` takes the list's cofactor and intersects its
 * sccc with the cube. The sccc is found by recursion: `sccc_of` answers simple lists directly and
 * splits others, going back through `traced_sccc` one level deeper. The order of the cubes depends
 * on a switch in `run` that lasts between calls.
 */
#include "zoltmin/c/reduce.hpp"

#include "zoltmin/c/cover_order.hpp"
#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/list_split.hpp"

namespace zolt::engine {

namespace {

/// The complement of a cube with two literals or more reaches every value of every variable.
bit_set sccc_single_cube(const cube_layout& layout, set_view cube) {
    // With one active variable only its parts flip: a four-valued variable that allows 0 and 1
    // gives 2 and 3, with the rest full. The cube must not be full, a case that `sccc_of` answers
    // earlier.
    const std::optional<int> var = cube_single_active_var(layout, cube);
    return var ? cube ^ layout.var(*var).mask : layout.full_cube();
}

// The complement of a union is the intersection of the complements, and in a unate list the
// smallest cubes intersect in the same way. A binate list breaks this: xy + x'y has the complement
// y', but each cube alone gives the full cube. An empty list gives the full cube.
bit_set sccc_unate(const cube_list& list) {
    bit_set result = list.layout().full_cube();
    for (const set_view cube : list)
        result &= sccc_single_cube(list.layout(), cube | list.cofactor_cube());
    return result;
}

bit_set traced_sccc(const cube_list& list, const tracer& trace, int level);

bit_set sccc_within(const cube_list& list, set_view half, int var, const tracer& trace, int level) {
    // The cofactor no longer depends on the split variable, so its result has to be cut back to
    // the half.
    return traced_sccc(list.var_cofactor(half, var), trace, level + 1) & half;
}

bit_set sccc_of(const cube_list& list, const tracer& trace, int level) {
    const cube_layout& layout = list.layout();
    if (list.has_filling_cube())
        return layout.empty_cube();
    if (list.size() <= 1)
        return sccc_unate(list);
    const column_counts& counts = list.count_columns();
    if (counts.is_unate())
        return sccc_unate(list);

    // The list equals its ceiling and the cofactor together, so its complement is that of the
    // ceiling plus, inside the ceiling, that of the cofactor. If the first is already full, the
    // recursion could add nothing.
    if (const bit_set ceiling = list.ceiling(); ceiling != layout.full_cube()) {
        bit_set result = sccc_single_cube(layout, ceiling);
        if (result != layout.full_cube())
            result |= traced_sccc(list.cofactor(ceiling), trace, level + 1) & ceiling;
        return result;
    }
    // Relies on the ceiling being full by now: with one active variable, the cubes then cover all
    // of its values and leave no complement.
    if (counts.active_var_count == 1)
        return layout.empty_cube();

    // The components share no active variable, so neither complement limits the other's variables
    // and the two results can simply be intersected.
    if (const auto components = split_into_components(list, counts, trace, trace_bit::sccc)) {
        const bit_set first = traced_sccc(components->first, trace, level + 1);
        return first & traced_sccc(components->second, trace, level + 1);
    }
    const binate_split split = binate_split_select(list, counts, trace, trace_bit::sccc);
    const bit_set right = sccc_within(list, split.right, split.var, trace, level);
    return right | sccc_within(list, split.left, split.var, trace, level);
}

bit_set traced_sccc(const cube_list& list, const tracer& trace, int level) {
    if (!trace.wants(trace_bit::sccc))
        return sccc_of(list, trace, level);
    cube_list_trace(trace, list, "SCCC", level);
    bit_set result = sccc_of(list, trace, level);
    trace.out() << "SCCC[" << level << "]: result is " << cube_text(list.layout(), result) << '\n';
    return result;
}

// The switch names the order for this call and is turned over for the next. A shuffle leaves it
// alone.
cover in_next_order(minimizer& run, const cube_layout& layout, cover cubes) {
    if (run.shuffle_first)
        return cover_shuffle(std::move(cubes));
    if (run.reduce_order_switch == reduce_order::nearest_to_largest) {
        run.reduce_order_switch = reduce_order::heaviest_first;
        return cover_sort_for_reduce(layout, cubes);
    }
    run.reduce_order_switch = reduce_order::nearest_to_largest;
    return cover_sort_by_weight(cubes, sort_order::descending);
}

} // namespace

bit_set sccc(const cube_list& list, const tracer& trace) {
    return traced_sccc(list, trace, 0);
}

bit_set reduce_one_cube(const cube_list& list, set_view cube, const tracer& trace) {
    return sccc(list.cofactor(cube), trace) & cube;
}

cover reduce(minimizer& run, const cube_layout& layout, cover cubes, const cover& dc) {
    cubes = in_next_order(run, layout, std::move(cubes));
    // Emptied cubes are only marked in the loop. Removing one at once would move sets that the
    // list below still looks at.
    std::vector<bool> kept(cubes.size(), true);

    // The list looks at the cubes where they lie, so each is reduced against what is left of the earlier ones.
    const cube_list everything(layout, cubes, dc);
    for (int i = 0; i < cubes.size(); ++i) {
        const stopwatch clock;
        const bit_set reduced = reduce_one_cube(everything, cubes[i], run.trace);
        if (reduced == cubes[i]) {
            cubes.flags(i).prime = true;
            continue;
        }
        if (run.trace.wants(trace_bit::reduce))
            run.trace.out() << "REDUCE: " << cube_text(layout, cubes[i]) << " to " << cube_text(layout, reduced) << ' '
                            << time_text(clock.elapsed()) << '\n';
        cubes.replace(i, reduced);
        // What was learnt about the larger cube need not hold for the smaller one.
        cubes.flags(i) = {};
        kept[i] = !setp_is_empty(reduced);
    }
    cubes.keep_only(kept);
    return cubes;
}

} // namespace zolt::engine
