/*
 * Improves a cover by repeated passes of reduction, expansion and pruning, with last gasp as the
 * way out when a pass stops helping. One attempt owns copies of the ON-set and the don't-care set,
 * so the next can start again from what was given, while the OFF-set and the run's settings are
 * shared. Preparation must come before the first pass, and the loop builds on the cover which that
 * pass leaves. The outer function tries different starts until the result has no more cubes than
 * the input.
 */
#include "zoltmin/c/minimize.hpp"

#include "zoltmin/c/containment.hpp"
#include "zoltmin/c/essentials.hpp"
#include "zoltmin/c/expand.hpp"
#include "zoltmin/c/irredundant.hpp"
#include "zoltmin/c/last_gasp.hpp"
#include "zoltmin/c/reduce.hpp"
#include "zoltmin/c/simplify.hpp"
#include "zoltmin/c/sparsify.hpp"
#include "zoltmin/c/unravel.hpp"

#include <set>

namespace zolt::engine {

namespace {

/// A cover under improvement.
class improvement {
public:
    improvement(minimizer& run, const cube_layout& layout, cover cubes, cover dc, const cover& off)
        : run_(run), layout_(layout), cubes_(std::move(cubes)), dc_(std::move(dc)), off_(off) {}

    void prepare() {
        if (run_.simplify_first)
            cubes_ = simplify(cube_list(layout_, cubes_), run_.trace);
        if (run_.unravel_outputs && worth_unravelling())
            cubes_ = cover_remove_contained(unravel(cubes_, layout_.vars().last(1)));
    }

    void first_pass() {
        // The cubes may come straight from the input, so none may enter the first expansion still
        // marked as prime.
        for (int i = 0; i < cubes_.size(); ++i)
            cubes_.flags(i).prime = false;
        expand_and_prune();
    }

    // Essential primes sit out the loop and are appended at the end, without which the result
    // would lack them. When they are not extracted, the appended cover is empty.
    void loop() {
        cover essentials(layout_.part_count());
        if (run_.extract_essentials)
            essentials = run_.run_step(step::essentials, layout_,
                                       [&] { return essential_primes(layout_, cubes_, dc_, run_.trace); });
        do {
            reduce_and_expand_while_cubes_go();
        } while (last_gasp_gains() && is_new_position());

        cubes_.append(essentials);
        if (run_.trace.steps)
            cover_cost_trace(run_.trace, layout_, cubes_, "ADJUST     ");
    }

    cover take_result() { return std::move(cubes_); }

private:
    // There is nothing to separate with a single output, or when every cube feeds all outputs: 10
    // cubes and 3 outputs with 30 connections are left alone.
    bool worth_unravelling() const {
        constexpr int too_many_cubes = 5000;
        const int connections = cover_cost_of(layout_, cubes_).out;
        return layout_.output_count() > 1 && connections != cubes_.size() * layout_.output_count() &&
               connections < too_many_cubes;
    }

    void expand_and_prune() {
        cubes_ = run_.run_step(step::expand, layout_, [&] { return expand(run_, layout_, std::move(cubes_), off_); });
        cubes_ = run_.run_step(step::irredundant, layout_,
                               [&] { return irredundant(layout_, std::move(cubes_), dc_, run_.trace); });
    }

    // Runs at least once and goes on only while the number of cubes falls, so it must end.
    void reduce_and_expand_while_cubes_go() {
        int before = 0;
        do {
            before = cubes_.size();
            cubes_ =
                run_.run_step(step::reduce, layout_, [&] { return reduce(run_, layout_, std::move(cubes_), dc_); });
            expand_and_prune();
        } while (cubes_.size() < before);
    }

    /// The new cover is kept even when it is no better.
    bool last_gasp_gains() {
        // Taken before the cover is moved into the step, since it cannot be measured afterwards.
        const cover_cost_record before = cover_cost_of(layout_, cubes_);
        if (run_.gasp_all_primes) {
            cubes_ = gasp_step_all_primes(run_, layout_, std::move(cubes_), dc_, off_);
            // This variant counts as a gain only when cubes go, while the ordinary one also
            // compares the rest of the cost.
            return cubes_.size() < before.cubes;
        }
        cubes_ = gasp_step(run_, layout_, std::move(cubes_), dc_, off_);
        return cover_cost_of(layout_, cubes_).cheaper_than(before);
    }

    /// A pass may add literals that last gasp then takes away, and this counts as a gain each time. The steps are
    /// deterministic, so meeting a position for the second time means that the loop would never end.
    bool is_new_position() {
        // The reduce order is part of the position, because the same cover under another order may
        // still lead somewhere new.
        std::pair position(run_.reduce_order_switch, cubes_);
        if (std::find(positions_.begin(), positions_.end(), position) != positions_.end())
            return false;
        positions_.push_back(std::move(position));
        return true;
    }

    minimizer& run_;
    const cube_layout& layout_;
    cover cubes_;
    cover dc_;
    const cover& off_;
    std::vector<std::pair<reduce_order, cover>> positions_;
};

cover attempt(minimizer& run, const cube_layout& layout, const cover& on, const cover& dc, const cover& off) {
    improvement work(run, layout, on, dc, off);
    work.prepare();
    work.first_pass();
    if (!run.expand_once)
        work.loop();
    // Sparsify gets the caller's don't-care set and not the copy that the loop worked with.
    return run.skip_sparse_step ? work.take_result() : sparsify(run, layout, work.take_result(), dc, off);
}

} // namespace

cover minimize_cover(minimizer& run, const cube_layout& layout, const cover& on, const cover& dc, const cover& off) {
    // Unravelling and last gasp can both leave more cubes than were given. Another attempt is of use only while it
    // would start differently.
    std::set<std::pair<bool, reduce_order>> starts_tried;
    // Inserting fails for a pair that is already there, which ends the loop. The second attempt
    // has unravelling off, and a third takes place only if the reduce order has changed by then.
    while (starts_tried.emplace(run.unravel_outputs, run.reduce_order_switch).second) {
        cover result = attempt(run, layout, on, dc, off);
        if (result.size() <= on.size())
            return result;
        // This setting belongs to the caller's run and stays off after the return.
        run.unravel_outputs = false;
    }
    // The last resort starts from the given cover once more and leaves out both unravelling and
    // last gasp.
    improvement work(run, layout, on, dc, off);
    work.first_pass();
    return work.take_result();
}

} // namespace zolt::engine
