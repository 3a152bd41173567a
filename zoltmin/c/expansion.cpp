/*
 * Turns one cube at a time into a prime by deciding the parts that it lacks, and drops blockers
 * and targets as the decisions settle them. The sets raised_ and free_ stay disjoint, and a part
 * in neither has been lowered. The order of calls is start, aim_at for the targets, essen_parts,
 * then make_prime or cube_all_primes. After essen_parts the remaining blockers conflict in two or
 * more variables, which the later stages build on.
 */
#include "zoltmin/c/expansion.hpp"

#include "zoltmin/c/containment.hpp"
#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/mincov.hpp"
#include "zoltmin/c/unate.hpp"
#include "zoltmin/c/unravel.hpp"

namespace zolt::engine {

namespace {

/// Beyond this many rows, the covering problem of the last stage is not worth solving.
constexpr int largest_covering_problem = 500;

struct candidate {
    expansion::target target;
    bit_set lowering; ///< what swallowing it would force down
};

/// The one that keeps the most candidates feasible, and among those the one that raises the fewest parts.
set_view best_candidate(const std::vector<candidate>& candidates, set_view free_parts) {
    // Pairs compare by the first number, then the second: 3 survivors with 4 parts raised gives
    // (3, -4), which beats (2, -1) but loses to (3, -2). On a tie the earlier candidate stays.
    const auto merit_of = [&](const candidate& choice) {
        const auto survives = [&](const candidate& other) {
            return setp_no_overlap(choice.lowering, other.target.cube);
        };
        return std::pair(std::count_if(candidates.begin(), candidates.end(), survives),
                         -set_count_common(choice.target.cube, free_parts));
    };
    const candidate* best = &candidates.front();
    auto best_merit = merit_of(*best);
    for (const candidate& choice : std::span(candidates).subspan(1)) {
        if (const auto merit = merit_of(choice); merit > best_merit) {
            best = &choice;
            best_merit = merit;
        }
    }
    return best->target.cube;
}

bool is_small_covering_problem(const cube_layout& layout, const cover& sets) {
    std::int64_t rows = 0;
    for (const set_view set : sets)
        rows += unravelled_count(set, layout.multivalued_vars(), largest_covering_problem);
    return rows <= largest_covering_problem;
}

} // namespace

expansion::expansion(const cube_layout& layout, const cover& off, const tracer& trace)
    : layout_(layout), trace_(trace), raised_(layout.empty_cube()), free_(layout.empty_cube()) {
    // Only views are stored, so the off-set must outlive this object.
    off_.reserve(off.size());
    for (const set_view cube : off)
        if (!cube_is_void(layout, cube))
            off_.push_back(cube);
}

void expansion::start(set_view cube) {
    blockers_ = off_;
    targets_.clear();
    swallowed_.clear();
    raised_ = bit_set(cube);
    free_ = layout_.full_cube() - cube;
}

// Does not look at the blockers, so essen_parts has to follow, unless no blocker holds the parts,
// as in essen_raising.
void expansion::raise(set_view parts) {
    raised_ |= parts;
    free_ -= parts;
}

void expansion::raise_part(int part) {
    raised_.insert(part);
    free_.erase(part);
    essen_parts();
}

void expansion::lower(set_view parts) {
    free_ -= parts;
    // Computed after the parts have left free_, so that it shows which blockers can no longer be
    // met and which targets can no longer be swallowed.
    const bit_set largest = reach();
    const set_view limit = largest;
    std::erase_if(blockers_, [&](set_view blocker) { return !cubes_intersect(layout_, blocker, limit); });
    std::erase_if(targets_, [&](const target& aim) { return !setp_subset(aim.cube, limit); });
}

void expansion::essen_parts() {
    bit_set forced = layout_.empty_cube();
    const set_view cube = raised_;
    // One pass is enough, because distance is measured to the raised parts, which lowering leaves
    // alone. If a blocker holds only part 1 of a binary variable, the cube only part 0, and they
    // meet in all other variables, part 1 is forced down and the blocker goes.
    std::erase_if(blockers_, [&](set_view blocker) {
        const int distance = cube_distance_capped(layout_, blocker, cube);
        if (distance == 0)
            throw engine_failure("ON-set and OFF-set are not orthogonal");
        if (distance == 1)
            cube_force_lower(layout_, forced, blocker, cube);
        return distance == 1;
    });
    if (!setp_is_empty(forced))
        lower(forced);
    trace_state("ESSEN_PARTS:\t");
}

void expansion::essen_raising() {
    bit_set unopposed = free_;
    for (const set_view blocker : blockers_)
        unopposed -= blocker;
    raise(unopposed);
    trace_state("ESSEN_RAISING:\t");
}

std::optional<bit_set> expansion::expansion_feasible(set_view cube) const {
    // This is a trial that changes no state. An empty set means feasible at no cost, unlike
    // nullopt, which means that a blocker would be met.
    const bit_set joined = raised_ | cube;
    const set_view grown = joined;
    bit_set forced = layout_.empty_cube();
    for (const set_view blocker : blockers_) {
        const int distance = cube_distance_capped(layout_, blocker, grown);
        if (distance == 0)
            return std::nullopt;
        if (distance == 1)
            cube_force_lower(layout_, forced, blocker, grown);
    }
    return forced;
}

void expansion::make_prime() {
    if (!targets_.empty())
        select_feasible();
    // The targets left cannot be swallowed whole. Each round uses up a free part, until lowering
    // has put them all out of reach.
    while (!targets_.empty())
        raise_part(most_frequent());
    while (!blockers_.empty())
        expand_mincov();
    // With no blocker left, whatever is still free can be raised at once.
    raised_ = reach();
}

void expansion::select_feasible() {
    // A copy, because lowering and swallowing shrink targets_ during the rounds. A target found
    // infeasible leaves this list for good, since growth only brings blockers closer, but it can
    // stay in targets_ for the overlap stage.
    std::vector<target> hopeful = targets_;
    std::vector<candidate> feasible;
    while (true) {
        essen_raising();
        const bit_set limit = reach();
        feasible.clear();
        for (const target& aim : hopeful) {
            if (setp_subset(aim.cube, raised_))
                swallowed_.push_back(aim.index);
            else if (setp_subset(aim.cube, limit))
                if (auto lowering = expansion_feasible(aim.cube))
                    feasible.push_back({aim, std::move(*lowering)});
        }
        std::erase_if(targets_, [&](const target& aim) { return setp_subset(aim.cube, raised_); });
        if (trace_.wants(trace_bit::expand_detail))
            trace_.out() << "SELECT_FEASIBLE: started with " << hopeful.size() << " pfcc, ended with "
                         << feasible.size() << " fcc\n";
        if (feasible.empty())
            return;

        // The winner is itself among the feasible ones, so the next round finds it inside raised_
        // and records it as swallowed. Each round thus uses up at least one target.
        raise(best_candidate(feasible, free_));
        trace_state("FEASIBLE:  \t");
        essen_parts();
        hopeful.clear();
        for (const candidate& still : feasible)
            hopeful.push_back(still.target);
    }
}

/// The lowest of the free parts that the most targets hold.
int expansion::most_frequent() const {
    int best = -1;
    // Starting below zero lets the lowest free part win with a count of 0 when no targets are
    // left, as expand_mincov needs.
    std::ptrdiff_t best_count = -1;
    for_each_element(free_, [&](int part) {
        const auto count =
            std::count_if(targets_.begin(), targets_.end(), [part](const target& aim) { return aim.cube.has(part); });
        if (count > best_count) {
            best = part;
            best_count = count;
        }
    });
    assert(best >= 0);
    if (trace_.wants(trace_bit::expand_detail))
        trace_.out() << "MOST_FREQUENT:\tbest=" << best << " FREESET=" << cube_text(layout_, free_) << '\n';
    return best;
}

/// For each blocker, its parts in the variables where it conflicts. It stays clear if those of one variable stay out.
cover expansion::lowering_sets() const {
    cover sets(layout_.part_count(), std::ssize(blockers_));
    for (const set_view blocker : blockers_) {
        bit_set parts = layout_.empty_cube();
        cube_force_lower(layout_, parts, blocker, raised_);
        sets.add(parts);
    }
    return sets;
}

/// The lowering sets with one part of each multiple-valued variable. A set that holds a part which is lowered already
/// is met whatever else is chosen, so it is no choice to be made: left in, it could make the cover lower a free part
/// for nothing, and the cube would not be prime.
cover expansion::lowering_choices(const cover& sets) const {
    cover choices(layout_.part_count());
    const bit_set limit = reach();
    for (const set_view set : unravel(sets, layout_.multivalued_vars()))
        if (setp_subset(set, limit))
            choices.add(set);
    return choices;
}

void expansion::expand_mincov() {
    if (std::ssize(blockers_) <= largest_covering_problem) {
        if (const cover sets = lowering_sets(); is_small_covering_problem(layout_, sets)) {
            // Covering all choices keeps each blocker in conflict. A blocker with parts a and b of
            // a multiple-valued variable and c of another variable gives {a, c} and {b, c}, so the
            // cover lowers c, or both a and b. The other free parts are raised.
            raised_ |= free_ - family_min_cover(lowering_choices(sets));
            free_ = layout_.empty_cube();
            blockers_.clear();
            trace_state("MINCOV:    \t");
            return;
        }
    }
    raise_part(most_frequent());
}

cover expansion::cube_all_primes() const {
    cover primes(layout_.part_count());
    if (blockers_.empty()) {
        primes.add(reach(), {.prime = true});
        return primes;
    }
    const bit_set limit = reach();
    // A set that contains another is met whenever the smaller one is, so it is dropped first. Each
    // way to meet the rest gives one prime: the reach without the lowered parts.
    for (const set_view lowered : exact_mincov(cover_remove_containing(lowering_choices(lowering_sets())), trace_))
        primes.add(limit - lowered, {.prime = true});
    return primes;
}

void expansion::trace_state(const char* heading) const {
    if (trace_.wants(trace_bit::expand_detail))
        trace_.out() << heading << "RAISE=" << cube_text(layout_, raised_) << " FREESET=" << cube_text(layout_, free_)
                     << '\n';
}

} // namespace zolt::engine
