#include "zoltmin/c/sharp.hpp"

#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/containment.hpp"
#include "zoltmin/c/cube_ops.hpp"

namespace zolt::engine {

namespace {

template <class Piece>
cover union_over(const cover& cubes, Piece piece_of) {
    cover result(cubes.bits_per_set());
    for (const set_view cube : cubes)
        result = cover_union(result, cover_remove_contained(piece_of(cube)));
    return result;
}

struct sharp_by_halves {
    const cube_layout& layout;
    set_view cube;
    const cover& removed;
    const tracer& trace;
    stopwatch clock;

    cover outside(int first, int last, int level) const {
        if (first == last)
            return cube_sharp(layout, cube, removed[first]);
        const int middle = (first + last) / 2;
        const cover left = outside(first, middle, level + 1);
        const cover right = outside(middle + 1, last, level + 1);
        cover result = cover_intersect(layout, left, right);

        constexpr int traced_levels = 4;
        if (trace.wants(trace_bit::sharp) && level < traced_levels)
            product_trace(trace, "SHARP", level, result.size(), left.size(), right.size(), clock);
        return result;
    }
};

} // namespace

cover cover_intersect(const cube_layout& layout, const cover& a, const cover& b) {
    maximal_sets products(layout.part_count());
    for (const set_view x : a)
        for (const set_view y : b)
            if (cubes_intersect(layout, x, y))
                products.add(x & y);
    return products.finish();
}

cover cube_sharp(const cube_layout& layout, set_view a, set_view b) {
    if (!cubes_intersect(layout, a, b))
        return cover_of_cube(layout, a);
    cover result(layout.part_count(), layout.num_vars());
    const bit_set outside = a - b;
    for (const variable& var : layout.vars())
        if (!setp_no_overlap(outside, var.mask))
            result.add(set_blend(outside, a, var.mask));
    return result;
}

cover cube_cover_sharp(const cube_layout& layout, set_view a, const cover& b, const tracer& trace) {
    if (b.empty())
        return cover_of_cube(layout, a);
    return sharp_by_halves{layout, a, b, trace}.outside(0, b.size() - 1, 0);
}

cover cover_sharp(const cube_layout& layout, const cover& a, const cover& b, const tracer& trace) {
    return union_over(a, [&](set_view cube) { return cube_cover_sharp(layout, cube, b, trace); });
}

cover cube_dsharp(const cube_layout& layout, set_view a, set_view b) {
    if (!cubes_intersect(layout, a, b))
        return cover_of_cube(layout, a);
    cover result(layout.part_count(), layout.num_vars());
    const bit_set outside = a - b;
    bit_set rest(a);
    for (const variable& var : layout.vars()) {
        if (setp_no_overlap(outside, var.mask))
            continue;
        result.add(set_blend(outside, rest, var.mask));
        rest -= outside & var.mask;
    }
    return result;
}

cover cover_cube_dsharp(const cube_layout& layout, const cover& a, set_view b) {
    cover pieces(layout.part_count());
    for (const set_view cube : a)
        pieces.append(cube_dsharp(layout, cube, b));
    return cover_remove_contained(pieces);
}

cover cube_cover_dsharp(const cube_layout& layout, set_view a, const cover& b) {
    cover rest = cover_of_cube(layout, a);
    for (const set_view cube : b)
        rest = cover_cube_dsharp(layout, rest, cube);
    return rest;
}

cover cover_dsharp(const cube_layout& layout, const cover& a, const cover& b) {
    return union_over(a, [&](set_view cube) { return cube_cover_dsharp(layout, cube, b); });
}

cover cover_make_disjoint(const cube_layout& layout, const cover& cubes) {
    cover disjoint(layout.part_count());
    for (const set_view cube : cubes)
        disjoint.append(cube_cover_dsharp(layout, cube, disjoint));
    return disjoint;
}

} // namespace zolt::engine
