/*
 * Decides for each output whether to build it or its complement. `output_phase_setup` makes a
 * problem in which each open output appears twice, as given and complemented. Once that is
 * minimised, `copy_chooser` looks for the largest set of cubes that can go while one copy of each
 * output remains. `output_phase_loop` repeats this with one more output settled each round, and
 * `assign_output_phases` applies the phase to the record and minimises it again.
 */
#include "zoltmin/c/phase_search.hpp"

#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/output_phase.hpp"
#include "zoltmin/c/unate.hpp"

namespace zolt::engine {

namespace {

void minimize_pla(minimizer& run, pla_record& pla, strategy how) {
    pla.on = run.run_named(how == strategy::exact ? "EXACT" : "MINIMIZE  ", pla.layout,
                           [&] { return minimize_by(how, run, pla.layout, pla.on, pla.dc, pla.off); });
}

/// Chooses a copy of each doubled output, given the minimised cover of the doubled problem.
class copy_chooser {
public:
    // The doubled outputs are the settled ones, then the given copies, then the complemented ones.
    // With three outputs, one of them settled, there are five, and `copies_` is (5 - 1) / 2 = 2,
    // so output 1 has its complement at 3. Cubes of settled outputs leave `spare_`, as every
    // choice needs them. `doubled` must outlive the chooser, which holds references into it.
    copy_chooser(const pla_record& doubled, int first_output, const tracer& trace)
        : layout_(doubled.layout), cubes_(doubled.on), trace_(trace), first_output_(first_output),
          copies_((layout_.output_count() - first_output) / 2), spare_(bit_set::full(cubes_.size())) {
        for (int output = 0; output < first_output; ++output)
            spare_ -= cubes_driving(output);
    }

    /// The outputs of which the complemented copy is to be built.
    std::vector<int> opo_choose() const {
        const bit_set incomplete = parts_missing_from(needed_cubes());
        std::vector<int> complemented;
        for (int output = first_output_; output < first_output_ + copies_; ++output) {
            // The given form stays whenever its copy is still complete, even if the complemented
            // copy is complete too.
            if (!incomplete.has(layout_.output_part(output)))
                continue;
            if (incomplete.has(layout_.output_part(output + copies_)))
                throw engine_failure("error in output phase assignment");
            complemented.push_back(output);
        }
        return complemented;
    }

private:
    bit_set cubes_driving(int output) const {
        bit_set indices(cubes_.size());
        for (int i = 0; i < cubes_.size(); ++i)
            if (cubes_[i].has(layout_.output_part(output)))
                indices.insert(i);
        return indices;
    }

    /// For the ways to choose among the copies of these outputs, the sets of cubes that would not be needed.
    set_array opo_split(int first, int last, int level) const {
        // Building one copy frees the spare cubes that do not drive it. If cubes 0 to 2 drive the
        // given copy and 3 and 4 the complement, the choices are {3, 4} and {0, 1, 2}; the second
        // is larger, so the complement gets built.
        if (first == last) {
            set_array choices(cubes_.size());
            choices.add(spare_ - cubes_driving(first));
            choices.add(spare_ - cubes_driving(first + copies_));
            return choices;
        }
        const int middle = (first + last) / 2;
        const set_array left = opo_split(first, middle, level + 1);
        const set_array right = opo_split(middle + 1, last, level + 1);
        const stopwatch clock;
        // A cube can go only if both halves do without it. Below the top level all maximal sets
        // are kept, because a smaller one may overlap better with the other half; at the top only
        // size counts.
        set_array both =
            unate_family_intersect(left, right, level == 0 ? intersections::largest_only : intersections::all_maximal);
        if (trace_.steps)
            product_trace(trace_, "OPO", level, both.size(), left.size(), right.size(), clock);
        return both;
    }

    cover needed_cubes() const {
        bit_set unneeded(cubes_.size());
        for (const set_view choice : opo_split(first_output_, first_output_ + copies_ - 1, 0))
            if (set_count(choice) > set_count(unneeded))
                unneeded = bit_set(choice);
        cover needed(layout_.part_count(), cubes_.size());
        for (int i = 0; i < cubes_.size(); ++i)
            if (!unneeded.has(i))
                needed.add(cubes_[i]);
        return needed;
    }

    /// The parts of all points that the whole cover holds and `needed` does not.
    bit_set parts_missing_from(const cover& needed) const {
        bit_set parts = layout_.empty_cube();
        // Each gap is a region that `needed` leaves open. Without the intersection test, a gap and
        // a cube with no common point could still share output parts and mark them as lost.
        for (const set_view gap : complement(cube_list(layout_, needed), trace_))
            for (const set_view cube : cubes_)
                if (cubes_intersect(layout_, gap, cube))
                    parts |= gap & cube;
        return parts;
    }

    const cube_layout& layout_;
    const cover& cubes_;
    const tracer& trace_;
    int first_output_;
    int copies_;
    bit_set spare_; ///< the cubes that no settled output needs
};

/// A phase for the outputs from `first_output` on, when those before it have the phase that the record gives.
bit_set phase_search(minimizer& run, pla_record pla, int first_output, strategy how) {
    const stopwatch setup_clock;
    if (pla.phase)
        apply_output_phase(pla);
    pla_record doubled = output_phase_setup(pla, first_output);
    if (run.trace.outputs)
        step_time_trace(run.trace, doubled.layout, doubled.on, "OPO-SETUP ", setup_clock.elapsed());

    minimize_pla(run, doubled, how);

    const stopwatch choice_clock;
    bit_set phase = pla.layout.full_cube();
    for (const int output : copy_chooser(doubled, first_output, run.trace).opo_choose())
        phase.erase(pla.layout.output_part(output));
    if (run.trace.outputs)
        step_time_trace(run.trace, doubled.layout, doubled.on, "OPO       ", choice_clock.elapsed());
    return phase;
}

bit_set output_phase_loop(minimizer& run, pla_record pla, strategy how) {
    bit_set settled = pla.layout.full_cube();
    for (int output = 0; output < pla.layout.output_count(); ++output) {
        // `phase_search` works on a copy, so the covers here stay as given and each round applies
        // the whole settled phase afresh. Only this output's bit is taken from the answer; later
        // outputs are decided again with it fixed.
        pla.phase = settled;
        const bit_set found = phase_search(run, pla, output, how);
        if (const int part = pla.layout.output_part(output); !found.has(part))
            settled.erase(part);
        if (run.trace.steps)
            run.trace.out() << "\nOPO loop for output #" << output << "\nPLA->phase is "
                            << cube_text(pla.layout, settled) << "\nphase      is " << cube_text(pla.layout, found)
                            << '\n';
    }
    return settled;
}

void require_outputs(const cube_layout& layout) {
    if (layout.output_count() == 0)
        throw engine_failure("output_phase_setup: must have an output");
}

} // namespace

pla_record output_phase_setup(const pla_record& pla, int first_output) {
    const cube_layout& layout = pla.layout;
    require_outputs(layout);
    const int copies = layout.output_count() - first_output;
    std::vector<int> sizes = layout.multivalued_sizes();
    // The output variable is the last one, so growing it leaves the old part numbers valid, and
    // cubes can be carried over part by part.
    sizes.back() += copies;
    pla_record doubled(cube_layout(layout.num_binary_vars(), sizes));

    const auto distribute = [&](const cover& source, cover& same_side, cover& other_side) {
        for (const set_view cube : source) {
            bit_set as_given = doubled.layout.empty_cube();
            for_each_element(cube, [&](int part) { as_given.insert(part); });
            same_side.add(as_given);

            bit_set as_copy = as_given - doubled.layout.outputs().mask;
            for (int output = first_output; output < layout.output_count(); ++output)
                if (cube.has(layout.output_part(output)))
                    as_copy.insert(layout.output_part(output) + copies);
            // A cube that drives only outputs before `first_output` has no output left in its
            // copy.
            if (!cube_is_void(doubled.layout, as_copy))
                other_side.add(as_copy);
        }
    };
    // A complemented output has its on-set and off-set exchanged, so the copies go to the opposite
    // cover, while don't-cares serve both forms.
    distribute(pla.on, doubled.on, doubled.off);
    distribute(pla.off, doubled.off, doubled.on);
    distribute(pla.dc, doubled.dc, doubled.dc);
    return doubled;
}

void assign_output_phases(minimizer& run, pla_record& pla, phase_strategy how) {
    require_outputs(pla.layout);
    run.skip_sparse_step = how.skip_sparse_step;
    // An old phase has to go first, or `phase_search` would apply it before doubling.
    pla.phase.reset();
    pla.phase =
        how.per_output ? output_phase_loop(run, pla, how.minimization) : phase_search(run, pla, 0, how.minimization);
    // The flag ends up false whatever it was before the call, so the last minimisation runs
    // without it.
    run.skip_sparse_step = false;
    apply_output_phase(pla);
    minimize_pla(run, pla, how.minimization);
}

} // namespace zolt::engine
