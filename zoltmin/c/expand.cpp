/*
 * Grows the cubes of a cover into primes against the off-set, one at a time, through a single
 * expansion object that is restarted for each. A grown cube is written back in place, and the
 * cubes that it swallowed are only unmarked in a shared list, so indices stay valid until the
 * cover is compacted at the end. The second entry point collects the primes of each cube instead
 * of choosing one.
 */
#include "zoltmin/c/expand.hpp"

#include "zoltmin/c/cover_order.hpp"
#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/expansion.hpp"

namespace zolt::engine {

namespace {

/// Grows one cube into a prime, and clears `kept` for the cubes that it swallows.
void expand1(expansion& growth, cover& cubes, int index, set_view fixed_parts, std::vector<bool>& kept) {
    cubes.flags(index).prime = true;
    growth.start(cubes[index]);
    // Only later cubes are aimed at: an earlier one that is still kept was flagged prime on its
    // own turn or came in that way.
    for (int other = index + 1; other < cubes.size(); ++other)
        if (kept[other] && !cubes.flags(other).prime)
            growth.aim_at(other, cubes[other]);
    if (!setp_is_empty(fixed_parts))
        growth.lower(fixed_parts);
    growth.essen_parts();
    // Taken before make_prime uses up the free parts. If the result falls short of it and
    // swallowed nothing, the growth could have gone another way, hence the nonessential flag.
    const bit_set largest_possible = growth.reach();
    growth.make_prime();

    cubes.replace(index, growth.raised());
    cubes.flags(index).nonessential = growth.swallowed().empty() && growth.raised() != largest_possible;
    for (const int other : growth.swallowed())
        kept[other] = false;
}

} // namespace

cover expand(const minimizer& run, const cube_layout& layout, cover cubes, const cover& off, raising which) {
    cubes = run.shuffle_first ? cover_shuffle(std::move(cubes)) : cover_sort_by_weight(cubes, sort_order::ascending);

    // A void cube conflicts with everything, which would hide the off-set from it while it grows.
    std::vector<bool> kept(cubes.size());
    for (int i = 0; i < cubes.size(); ++i) {
        kept[i] = !cube_is_void(layout, cubes[i]);
        cubes.flags(i).nonessential = false;
    }

    const tracer& trace = run.trace;
    const bit_set fixed_parts = which == raising::inputs_only ? layout.mv_vars_mask() : layout.empty_cube();
    expansion growth(layout, off, trace);
    for (int i = 0; i < cubes.size(); ++i) {
        if (!kept[i] || cubes.flags(i).prime)
            continue;
        if (trace.wants(trace_bit::expand_detail))
            trace.out() << "\nEXPAND1:    \t" << cube_text(layout, cubes[i]) << '\n';
        expand1(growth, cubes, i, fixed_parts, kept);
        if (trace.wants(trace_bit::expand))
            trace.out() << "EXPAND: " << cube_text(layout, cubes[i]) << " (covered " << growth.swallowed().size()
                        << ")\n";
    }
    cubes.keep_only(kept);
    return cubes;
}

cover cover_all_primes(const cube_layout& layout, const cover& cubes, const cover& off, const tracer& trace) {
    cover primes(layout.part_count(), cubes.size());
    expansion growth(layout, off, trace);
    for (int i = 0; i < cubes.size(); ++i) {
        if (cubes.flags(i).prime) {
            primes.add(cubes[i], cubes.flags(i));
        } else if (!cube_is_void(layout, cubes[i])) {
            growth.start(cubes[i]);
            growth.essen_parts();
            // Nothing is aimed at here, so two cubes inside the same prime each add it, and the
            // result can hold duplicates.
            primes.append(growth.cube_all_primes());
        }
    }
    return primes;
}

} // namespace zolt::engine
