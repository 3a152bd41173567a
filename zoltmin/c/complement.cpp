/*
 * Complements a cover by recursion. `complement` enters at level 0, `complement_of` either answers
 * directly or splits the list, and its recursive calls go back through `traced_complement`, so
 * that each level can show in the trace. The tests in `complement_of` depend on their order, since
 * later ones rely on what earlier ones have ruled out.
 */
#include "zoltmin/c/complement.hpp"

#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/merge_halves.hpp"
#include "zoltmin/c/unate.hpp"

namespace zolt::engine {

namespace {

/// Takes the lifting that needs fewer cube comparisons. Both estimates wrap at 16 bits. Either lifting is correct,
/// but they give different covers, so widening the estimates would change equations that users have fitted.
lifting cheaper_lifting(int list_size, int left_size, int right_size) {
    // The products are formed in 64 bits and then cut. With a list of 10 and halves of 200 each,
    // 40000 becomes -25536 while the other estimate is 4000, so `by_other_half` is taken.
    const auto by_other_half = static_cast<std::int16_t>(std::int64_t{left_size} * right_size);
    const auto against_onset = static_cast<std::int16_t>(std::int64_t{list_size} * (left_size + right_size));
    return by_other_half > against_onset ? lifting::against_onset : lifting::by_other_half;
}

cover traced_complement(cube_list list, const tracer& trace, int level);

cover complement_of(cube_list list, const tracer& trace, int level) {
    const cube_layout& layout = list.layout();
    if (list.empty())
        return cover_of_cube(layout, layout.full_cube());
    if (list.size() == 1)
        return cube_complement(layout, list.ceiling());
    if (list.has_filling_cube())
        return cover(layout.part_count());

    // A point is uncovered if it lies outside the ceiling, or inside it but outside what remains
    // once the ceiling is factored out. The two covers are therefore just joined.
    if (const bit_set ceiling = list.ceiling(); ceiling != layout.full_cube()) {
        const cover outside = cube_complement(layout, ceiling);
        list.factor_out(ceiling);
        return set_array_join(traced_complement(std::move(list), trace, level + 1), outside);
    }

    const column_counts& counts = list.count_columns();
    // The ceiling is full by now, so the cubes together allow every value of the one active
    // variable and leave nothing uncovered.
    if (counts.active_var_count == 1)
        return cover(layout.part_count());
    if (counts.is_unate())
        return unate_complement(list, counts);

    const binate_split split = binate_split_select(list, counts, trace, trace_bit::complement);
    cover left = traced_complement(list.var_cofactor(split.left, split.var), trace, level + 1);
    cover right = traced_complement(list.var_cofactor(split.right, split.var), trace, level + 1);
    const lifting mode = cheaper_lifting(list.size(), left.size(), right.size());
    return compl_merge(list, std::move(left), std::move(right), split, mode, trace);
}

cover traced_complement(cube_list list, const tracer& trace, int level) {
    if (!trace.wants(trace_bit::complement))
        return complement_of(std::move(list), trace, level);
    // Bound before `list` is moved from, because the exit trace still needs it.
    const cube_layout& layout = list.layout();
    cube_list_trace(trace, list, "COMPLEMENT", level);
    cover result = complement_of(std::move(list), trace, level);
    cube_list_trace_short(trace, cube_list(layout, result), "exit COMPLEMENT", level);
    return result;
}

} // namespace

cover complement(cube_list list, const tracer& trace) {
    return traced_complement(std::move(list), trace, 0);
}

cover cube_complement(const cube_layout& layout, set_view cube) {
    cover result(layout.part_count(), layout.num_vars());
    // Each cube added holds the parts of one variable that `cube` lacks and leaves the other
    // variables free. A full `cube` gives an empty cover.
    for (const variable& var : layout.vars())
        if (!setp_subset(var.mask, cube))
            result.add(layout.full_cube() - (cube & var.mask));
    return result;
}

cover cover_of_cube(const cube_layout& layout, set_view cube) {
    cover result(layout.part_count(), 1);
    result.add(cube);
    return result;
}

} // namespace zolt::engine
