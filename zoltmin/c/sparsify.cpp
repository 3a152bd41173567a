#include "zoltmin/c/sparsify.hpp"

#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/expand.hpp"
#include "zoltmin/c/irredundant.hpp"

#include <utility>

namespace zolt::engine {

namespace {

/// The cubes that hold `part`, with no other part of its variable.
cube_class slice_of(const cover& cubes, const variable& var, int part) {
    cube_class slice(cubes.bits_per_set());
    for (int i = 0; i < cubes.size(); ++i) {
        if (!cubes[i].has(part))
            continue;
        bit_set cube = cubes[i] - var.mask;
        cube.insert(part);
        slice.add(cube, i);
    }
    return slice;
}

void thin_part(const cube_layout& layout, cover& cubes, const cover& dc, const variable& var, int part,
               const tracer& trace) {
    cube_class slice = slice_of(cubes, var, part);
    const std::vector<bool> needed = irred_mark(layout, slice.cubes, slice_of(dc, var, part).cubes, trace);
    for (int k = 0; k < slice.cubes.size(); ++k) {
        if (needed[k])
            continue;
        const int index = slice.indices[k];
        bit_set cube(cubes[index]);
        // An input that a cube does not depend on needs no connection at all, so it is left whole.
        if (&var == &layout.outputs() || !setp_subset(var.mask, cube))
            cube.erase(part);
        cubes.replace(index, cube);
        cubes.flags(index).prime = false;
    }
}

} // namespace

cover sparse_reduce(const cube_layout& layout, cover cubes, const cover& dc, const tracer& trace) {
    for (const variable& var : layout.multivalued_vars())
        for (int part = var.first_part; part < var.end_part(); ++part)
            thin_part(layout, cubes, dc, var, part, trace);

    std::vector<bool> kept;
    for (const set_view cube : cubes)
        kept.push_back(!cube_is_void(layout, cube));
    cubes.keep_only(kept);
    return cubes;
}

cover sparsify(minimizer& run, const cube_layout& layout, cover cubes, const cover& dc, const cover& off) {
    int literals = cover_cost_of(layout, cubes).total;
    const auto changes_cost = [&](step which, auto work) {
        cubes = run.run_step(which, layout, work);
        const int before = std::exchange(literals, cover_cost_of(layout, cubes).total);
        return literals != before;
    };
    const auto thin = [&] { return sparse_reduce(layout, std::move(cubes), dc, run.trace); };
    const auto grow = [&] { return expand(run, layout, std::move(cubes), off, raising::inputs_only); };

    while (changes_cost(step::sparse_reduce, thin) && changes_cost(step::sparse_expand, grow))
        if (!run.repeat_sparse_step)
            break;
    return cubes;
}

} // namespace zolt::engine
