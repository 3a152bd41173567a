/*
 * Joins the covers of two halves into one, in a fixed order: each cube is cut to its own half,
 * pairs that are equal outside the split variable are folded into the left cube, and what remains
 * is lifted in the way the mode asks for. Both halves keep their cubes in place throughout and
 * only mark the dropped ones, so indices stay valid until the kept cubes are copied out at the
 * end.
 */
#include "zoltmin/c/merge_halves.hpp"

#include "zoltmin/c/cover_order.hpp"
#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/cube_text.hpp"

namespace zolt::engine {

namespace {

// One side of the split. The constructor takes the size of `kept` from `cubes`, so `cubes` must
// stay declared before it.
struct half {
    half(cover found, set_view split_cube, set_view split_mask)
        : cubes(std::move(found)), parts(split_cube & split_mask), kept(cubes.size(), true) {
        // The covers found for the cofactors may reach outside their half, and joined uncut they
        // could hold points that do not belong.
        for (int i = 0; i < cubes.size(); ++i)
            cubes.replace(i, cubes[i] & split_cube);
    }

    /// Replaces each cube that is kept by what `lift` makes of it.
    template <class Lift>
    void lift_each(Lift lift) {
        for (int i = 0; i < cubes.size(); ++i)
            if (kept[i])
                cubes.replace(i, lift(cubes[i]));
    }

    cover cubes;
    bit_set parts; ///< this half's share of the split variable
    std::vector<bool> kept;
};

// Walks two sorted orders side by side, as in a merge sort. The side with the greater cube moves
// on, so both orders must be descending.
void merge_equal_pairs(half& left, half& right, set_view mask) {
    const std::vector<int> left_order = order_ignoring_mask(left.cubes, mask);
    const std::vector<int> right_order = order_ignoring_mask(right.cubes, mask);
    auto l = left_order.begin();
    auto r = right_order.begin();
    while (l != left_order.end() && r != right_order.end()) {
        const std::strong_ordering relation = compare_ignoring_mask(left.cubes[*l], right.cubes[*r], mask);
        if (std::is_eq(relation)) {
            // The union differs from the old left cube only inside the mask, so its place in the
            // order still holds. The left position stays where it is, and a further equal cube on
            // the right is folded in too.
            left.cubes.replace(*l, left.cubes[*l] | right.cubes[*r]);
            right.kept[*r] = false;
        }
        if (std::is_gt(relation))
            ++l;
        else
            ++r;
    }
}

void lift_by_other_half(half& lifted, const half& other, set_view mask) {
    lifted.lift_each([&](set_view cube) {
        // The cube as it would look in the other half: the same outside the split variable, with
        // the other half's parts inside it.
        const bit_set mirrored = set_blend(other.parts, cube, mask);
        // Dropped cubes may serve as containers too, since their points live on in the left cube
        // that took them over.
        for (const set_view container : other.cubes)
            if (setp_subset(mirrored, container))
                return cube | other.parts;
        return bit_set(cube);
    });
}

void lift_against_onset(const cube_layout& layout, half& lifted, const half& other, const cover& forbidden) {
    lifted.lift_each([&](set_view cube) {
        // All or nothing: the whole share of the other half is added, and a single obstacle that
        // meets the result brings back the cube as it was.
        bit_set stretched = cube | other.parts;
        for (const set_view obstacle : forbidden)
            if (cubes_intersect(layout, stretched, obstacle))
                return bit_set(cube);
        return stretched;
    });
}

// Works part by part, so a cube can gain some parts of the split variable where the full stretch
// would fail.
void lift_forced_parts(const cube_layout& layout, half& lifted, set_view mask, const cover& forbidden) {
    lifted.lift_each([&](set_view cube) {
        bit_set lowered = layout.empty_cube();
        for (const set_view obstacle : forbidden) {
            const int distance = cube_distance_capped(layout, obstacle, cube);
            if (distance == 0)
                throw engine_failure("compl: ON-set and OFF-set are not orthogonal");
            // At a distance of 2 or more, filling one variable still leaves another in which the
            // two do not meet, so such an obstacle forbids nothing.
            if (distance == 1)
                cube_force_lower(layout, lowered, obstacle, cube);
        }
        // With split parts 0 to 3, a cube that holds part 0 and an obstacle that forbids part 2,
        // the result holds 0, 1 and 3.
        return cube | (mask - lowered);
    });
}

void lift(const cube_list& list, half& left, half& right, set_view mask, lifting mode) {
    if (mode == lifting::by_other_half) {
        lift_by_other_half(left, right, mask);
        lift_by_other_half(right, left, mask);
    } else if (mode == lifting::against_onset) {
        const cover forbidden = cover_from_cube_list(list);
        lift_against_onset(list.layout(), left, right, forbidden);
        lift_against_onset(list.layout(), right, left, forbidden);
    } else if (mode == lifting::forced_parts) {
        const cover forbidden = cover_from_cube_list(list);
        lift_forced_parts(list.layout(), left, mask, forbidden);
        lift_forced_parts(list.layout(), right, mask, forbidden);
    }
}

void trace_halves(std::ostream& out, const cube_layout& layout, const cover& left, const cover& right,
                  const binate_split& split) {
    out << "compl_merge: left " << left.size() << ", right " << right.size() << '\n'
        << cube_text(layout, split.left) << " (cl)\n"
        << cube_text(layout, split.right) << " (cr)\nLeft is\n";
    cover_write(out, layout, left);
    out << "Right is\n";
    cover_write(out, layout, right);
}

} // namespace

cover compl_merge(const cube_list& list, cover left, cover right, const binate_split& split, lifting mode,
                  const tracer& trace) {
    const cube_layout& layout = list.layout();
    if (trace.wants(trace_bit::complement))
        trace_halves(trace.out(), layout, left, right, split);

    const set_view mask = layout.var(split.var).mask;
    half low(std::move(left), split.left, mask);
    half high(std::move(right), split.right, mask);
    // Merging comes before lifting, so that no work goes into lifting right cubes that their left
    // partners have replaced.
    merge_equal_pairs(low, high, mask);
    lift(list, low, high, mask, mode);

    cover merged(layout.part_count(), low.cubes.size() + high.cubes.size());
    for (const half* side : {&low, &high})
        for (int i = 0; i < side->cubes.size(); ++i)
            if (side->kept[i])
                merged.add(side->cubes[i]);

    if (trace.wants(trace_bit::complement)) {
        trace.out() << "Result " << merged.size() << '\n';
        if (trace.verbose)
            cover_write(trace.out(), layout, merged);
    }
    return merged;
}

} // namespace zolt::engine
