/*
 * Finds the primes that the rest of the cover and the don't-cares cannot replace, and moves them
 * out of the cover. For each candidate it collects the consensus terms with its neighbours and
 * asks the tautology code whether these and the don't-cares cover it. If they do not, the prime is
 * essential.
 */
#include "zoltmin/c/essentials.hpp"

#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/tautology.hpp"

namespace zolt::engine {

namespace {

/// The points that two overlapping cubes share lie in some prime other than `prime`, unless `neighbour` is inside it.
void consensus_dist0(const cube_layout& layout, cover& terms, set_view neighbour, set_view prime) {
    if (setp_subset(neighbour, prime))
        return;
    const bit_set common = neighbour & prime;
    const int before = terms.size();
    for (const variable& var : layout.multivalued_vars())
        if (!setp_subset(neighbour & var.mask, prime))
            terms.add(set_blend(neighbour | prime, common, var.mask));
    // Here the neighbour reaches beyond the prime in binary variables only. Widening one of those
    // adds nothing inside the prime, so the common part says it all.
    if (terms.size() == before)
        terms.add(common);
}

cover consensus_with_cube(const cube_list& neighbours, set_view prime) {
    const cube_layout& layout = neighbours.layout();
    cover terms(layout.part_count());
    for (const set_view neighbour : neighbours) {
        // A void cube conflicts with every cube in its empty variable. At distance 1 the consensus
        // would fill that variable from the prime and yield a term that no real neighbour
        // supports.
        if (cube_is_void(layout, neighbour))
            continue;
        const int distance = cube_distance_capped(layout, neighbour, prime);
        if (distance == 0)
            consensus_dist0(layout, terms, neighbour, prime);
        else if (distance == 1)
            terms.add(cube_consensus(layout, neighbour, prime));
    }
    return terms;
}

} // namespace

bool prime_is_essential(const cube_layout& layout, const cover& cubes, const cover& dc, int index,
                        const tracer& trace) {
    // The list includes the prime itself, which adds no term because it lies inside itself.
    const cover terms = consensus_with_cube(cube_list(layout, cubes, dc), cubes[index]);
    return !cube_covered_by_list(cube_list(layout, terms, dc), cubes[index], trace);
}

cover essential_primes(const cube_layout& layout, cover& cubes, cover& dc, const tracer& trace) {
    cover essentials(layout.part_count());
    std::vector<bool> stays(cubes.size(), true);
    for (int i = 0; i < cubes.size(); ++i) {
        const cube_flags flags = cubes.flags(i);
        if (flags.nonessential || !flags.rel_essential || !prime_is_essential(layout, cubes, dc, i, trace))
            continue;
        if (trace.wants(trace_bit::essentials))
            trace.out() << "ESSENTIAL: " << cube_text(layout, cubes[i]) << '\n';
        essentials.add(cubes[i], flags);
        stays[i] = false;
    }
    // Both covers change only after the scan, so each prime is tested against the same cubes and
    // the indices stay valid. From here on the essentials are missing from `cubes`, and the caller
    // has to add the returned ones to its final result.
    dc.append(essentials);
    cubes.keep_only(stays);
    return essentials;
}

} // namespace zolt::engine
