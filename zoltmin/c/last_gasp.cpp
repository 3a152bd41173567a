/*
 * Looks for new primes that can replace cubes of a cover: it shrinks each cube, grows the shrunken
 * ones, and lets irredundant choose among the old cubes and the new primes together. One variant
 * builds candidates from pairs of cubes, the other takes all primes of each shrunken cube. The
 * shrunken cover only feeds the search and is not a result, because its cubes are reduced
 * independently and together may miss points.
 */
#include "zoltmin/c/last_gasp.hpp"

#include "zoltmin/c/containment.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/expand.hpp"
#include "zoltmin/c/expansion.hpp"
#include "zoltmin/c/irredundant.hpp"
#include "zoltmin/c/reduce.hpp"

namespace zolt::engine {

cover reduce_gasp(const cube_layout& layout, const cover& cubes, const cover& dc, const tracer& trace) {
    cover reduced(layout.part_count(), cubes.size());
    const cube_list everything(layout, cubes, dc);
    for (int i = 0; i < cubes.size(); ++i) {
        // Each cube is reduced against the full, unreduced cover, so the order does not matter. An
        // empty core would mean that the rest already covers the cube, so the cover has to be
        // irredundant on entry.
        const bit_set core = reduce_one_cube(everything, cubes[i], trace);
        if (setp_is_empty(core))
            throw engine_failure("empty reduction in reduce_gasp, shouldn't happen");
        // A shrunken cube gets fresh flags, while an unchanged one keeps its own, and if these say
        // prime, expand1_gasp does not aim at it.
        reduced.add(core, core == cubes[i] ? cubes.flags(i) : cube_flags{});
        if (trace.wants(trace_bit::gasp))
            trace.out() << "REDUCE_GASP: " << cube_text(layout, cubes[i]) << " reduced to " << cube_text(layout, core)
                        << '\n';
    }
    return reduced;
}

namespace {

/// Finds the cubes that could stand in for two cubes of a cover.
class pair_finder {
public:
    pair_finder(const cube_layout& layout, const cover& cubes, const cover& reduced, const cover& dc, const cover& off,
                const tracer& trace)
        : layout_(layout), trace_(trace), reduced_(reduced), trial_(cubes), everything_(layout, trial_, dc),
          growth_(layout, off, trace) {}

    void expand1_gasp(int first, cover& candidates) {
        if (trace_.wants(trace_bit::expand_detail))
            trace_.out() << "\nEXPAND1_GASP:    \t" << cube_text(layout_, reduced_[first]) << '\n';
        growth_.start(reduced_[first]);
        for (int second = 0; second < reduced_.size(); ++second)
            if (second != first && !reduced_.flags(second).prime)
                growth_.aim_at(second, reduced_[second]);
        growth_.essen_parts();
        // Done before the pairs are tried, so that each candidate includes the parts that no
        // blocker opposes.
        growth_.essen_raising();

        // A copy, because the slot in trial_ is overwritten next. It is put back after the loop,
        // so that the next call starts from the unreduced cover.
        const bit_set unreduced(trial_[first]);
        trial_.replace(first, reduced_[first]);
        for (const expansion::target& second : growth_.targets()) {
            if (!setp_subset(second.cube, growth_.raised()) && !growth_.expansion_feasible(second.cube))
                continue;
            // With the first cube shrunk, the second also answers for the points that only the two of them shared.
            const bit_set duty = reduce_one_cube(everything_, trial_[second.index], trace_);
            if (growth_.expansion_feasible(duty))
                candidates.add(growth_.raised() | duty);
        }
        trial_.replace(first, unreduced);
    }

private:
    const cube_layout& layout_;
    const tracer& trace_;
    const cover& reduced_;
    cover trial_; ///< the cover, with at most one cube reduced
    // Built on trial_, not on the caller's cover, so it has to be declared after it: members are
    // initialised in order of declaration.
    cube_list everything_;
    expansion growth_;
};

cover gasp_expand(const minimizer& run, const cube_layout& layout, const cover& cubes, const cover& reduced,
                  const cover& dc, const cover& off) {
    cover candidates(layout.part_count());
    pair_finder finder(layout, cubes, reduced, dc, off, run.trace);
    for (int first = 0; first < reduced.size(); ++first)
        finder.expand1_gasp(first, candidates);
    // A pair can give the same candidate from either side, so duplicates go before the growth.
    return expand(run, layout, cover_remove_duplicates(candidates), off);
}

} // namespace

cover gasp_step(minimizer& run, const cube_layout& layout, cover cubes, const cover& dc, const cover& off) {
    const cover reduced =
        run.run_step(step::gasp_reduce, layout, [&] { return reduce_gasp(layout, cubes, dc, run.trace); });
    const cover primes =
        run.run_step(step::gasp_expand, layout, [&] { return gasp_expand(run, layout, cubes, reduced, dc, off); });
    return run.run_step(step::gasp_irredundant, layout, [&] {
        // Without a new prime the cover is handed back as it came. The lambda holds it by
        // reference, so a plain return would copy it.
        if (primes.empty())
            return std::move(cubes);
        return irredundant(layout, set_array_join(std::move(cubes), primes), dc, run.trace);
    });
}

cover gasp_step_all_primes(minimizer& run, const cube_layout& layout, cover cubes, const cover& dc, const cover& off) {
    const cover reduced =
        run.run_step(step::gasp_reduce, layout, [&] { return reduce_gasp(layout, cubes, dc, run.trace); });
    const cover primes =
        run.run_step(step::gasp_expand, layout, [&] { return cover_all_primes(layout, reduced, off, run.trace); });
    // Equal cubes cover each other, so neither would count as essential, and duplicates are
    // therefore removed before the choice.
    return run.run_step(step::irredundant, layout, [&] {
        return irredundant(layout, cover_remove_duplicates(set_array_join(std::move(cubes), primes)), dc, run.trace);
    });
}

} // namespace zolt::engine
