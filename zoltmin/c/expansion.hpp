// One cube on its way to becoming prime.
//
// Each part that the cube lacks is raised (added), lowered (kept out for good) or still free. Two lists shrink as the
// parts are decided: the blockers, which are the off-set cubes that the cube could still run into, and the targets,
// which are the on-set cubes that it could still swallow. A blocker at distance 1 leaves no choice: its parts in the
// one conflicting variable must be lowered, and then it is harmless.
#pragma once

#include "zoltmin/c/cube_layout.hpp"
#include "zoltmin/c/set_array.hpp"
#include "zoltmin/c/trace.hpp"

namespace zolt::engine {

class expansion {
public:
    /// A cube that may be swallowed, with the number that the caller knows it by.
    struct target {
        int index;
        set_view cube;
    };

    /// Serves for any number of cubes, one after another, against the same off-set.
    expansion(const cube_layout& layout, const cover& off, const tracer& trace);

    /// Begins with `cube`, the whole off-set as blockers, and no targets.
    void start(set_view cube);
    void aim_at(int index, set_view cube) { targets_.push_back({index, cube}); }

    const bit_set& raised() const { return raised_; }
    /// The largest cube that the decisions so far leave possible.
    bit_set reach() const { return raised_ | free_; }
    const std::vector<target>& targets() const { return targets_; }
    const std::vector<int>& swallowed() const { return swallowed_; }

    void lower(set_view parts);

    /// Lowers what the blockers at distance 1 force. Throws `engine_failure` when the cube meets the off-set.
    void essen_parts();

    /// Raises the free parts that no blocker holds.
    void essen_raising();

    /// If the cube can grow to hold `cube`, which must lie within reach, the parts that this would force down.
    std::optional<bit_set> expansion_feasible(set_view cube) const;

    /// Decides all free parts: first to swallow as many targets as possible, then to overlap the rest, then to grow as
    /// large as possible. Call `essen_parts` first.
    void make_prime();

    /// Every prime that holds the cube. Call `essen_parts` first.
    cover cube_all_primes() const;

private:
    void raise(set_view parts);
    void raise_part(int part);
    void select_feasible();
    int most_frequent() const;
    void expand_mincov();
    cover lowering_sets() const;
    cover lowering_choices(const cover& sets) const;
    void trace_state(const char* heading) const;

    const cube_layout& layout_;
    const tracer& trace_;
    std::vector<set_view> off_;
    std::vector<set_view> blockers_;
    std::vector<target> targets_;
    std::vector<int> swallowed_;
    bit_set raised_;
    bit_set free_;
};

} // namespace zolt::engine
