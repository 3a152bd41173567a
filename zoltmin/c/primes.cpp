#include "zoltmin/c/primes.hpp"

#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/containment.hpp"
#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/list_split.hpp"

namespace zolt::engine {

namespace {

// A prime of a list holds the list's cofactor cube, as the special cases give it; restricting a half's primes to the
// half takes some of those parts away again. So the two halves are merged without them, where containment and
// distance see only the points that are left, and the primes of the whole get them back at the end.

cover primes_of_half(const cube_list& list, set_view half, int var, const tracer& trace) {
    cover primes = cover_restrict_to_cube(list.layout(), all_prime_cubes(list.var_cofactor(half, var), trace), half);
    for (int i = 0; i < primes.size(); ++i)
        primes.replace(i, primes[i] - list.cofactor_cube());
    return primes;
}

cover with_cofactor_cube(const cube_list& list, cover primes) {
    for (int i = 0; i < primes.size(); ++i)
        primes.replace(i, primes[i] | list.cofactor_cube());
    return primes;
}

cover all_primes_merge(const cube_layout& layout, const cover& left, const cover& right) {
    maximal_sets primes(cover_remove_contained(set_array_join(left, right)));
    for (const set_view l : left)
        for (const set_view r : right)
            if (cube_distance_capped(layout, l, r) == 1)
                primes.add(cube_consensus(layout, l, r));
    return primes.finish();
}

} // namespace

cover cover_restrict_to_cube(const cube_layout& layout, const cover& cubes, set_view cube) {
    cover result(layout.part_count(), cubes.size());
    for (const set_view member : cubes)
        if (cubes_intersect(layout, member, cube))
            result.add(member & cube);
    return result;
}

cover all_prime_cubes(cube_list list, const tracer& trace) {
    const cube_layout& layout = list.layout();
    if (list.size() <= 1)
        return cover_restrict_to_cube(layout, cover_from_cube_list(list), layout.full_cube());
    if (list.has_filling_cube())
        return cover_of_cube(layout, layout.full_cube());
    if (const bit_set ceiling = list.ceiling(); ceiling != layout.full_cube()) {
        list.factor_out(ceiling);
        return cover_restrict_to_cube(layout, all_prime_cubes(std::move(list), trace), ceiling);
    }

    const column_counts& counts = list.count_columns();
    if (counts.active_var_count == 1)
        return cover_of_cube(layout, layout.full_cube());
    if (counts.is_unate())
        return cover_remove_contained(cover_from_cube_list(list));

    const binate_split split = binate_split_select(list, counts, trace, trace_bit::complement);
    const cover left = primes_of_half(list, split.left, split.var, trace);
    return with_cofactor_cube(list,
                              all_primes_merge(layout, left, primes_of_half(list, split.right, split.var, trace)));
}

} // namespace zolt::engine
