/*
 * Cuts a problem into one problem for each output, minimises them separately and joins the covers.
 * `single_output` extracts its three covers with the output variable full in every cube, and puts
 * the one output back afterwards. The drivers collect into a cover of their own and change the
 * record only after the last output, since each extraction still reads the old covers.
 */
#include "zoltmin/c/per_output.hpp"

#include "lib/support/text.hpp"
#include "zoltmin/c/exact.hpp"
#include "zoltmin/c/minimize.hpp"

namespace zolt::engine {

namespace {

/// One output of a problem, as a problem of its own.
class single_output {
public:
    single_output(minimizer& run, const pla_record& pla, int output, strategy how)
        : run_(run), layout_(pla.layout), output_(output), how_(how), on_(extract(pla.on)), dc_(extract(pla.dc)),
          off_(extract(pla.off)) {}

    cover minimize_on_set() { return minimize(on_, off_, "POS"); }
    cover minimize_off_set() { return minimize(off_, on_, "NEG"); }

private:
    cover extract(const cover& cubes) const { return output_cover_extract(layout_, cubes, output_); }

    // The result replaces `covered`, so `minimize_off_set` called after `minimize_on_set` avoids
    // the minimised on cover and not the extracted one.
    cover minimize(cover& covered, const cover& avoided, const char* phase_name) {
        // Every cube drives all outputs here, and thinning them would only undo that.
        run_.skip_sparse_step = true;
        const std::string name =
            support::format("%s-%s(%d)", how_ == strategy::exact ? "EXACT" : "MINIMIZE", phase_name, output_);
        covered =
            run_.run_named(name, layout_, [&] { return minimize_by(how_, run_, layout_, covered, dc_, avoided); });
        return output_cover_restore(layout_, covered, output_);
    }

    minimizer& run_;
    const cube_layout& layout_;
    int output_;
    strategy how_;
    cover on_;
    cover dc_;
    cover off_;
};

} // namespace

cover minimize_by(strategy how, minimizer& run, const cube_layout& layout, const cover& on, const cover& dc,
                  const cover& off) {
    return how == strategy::exact ? exact_minimization(run, layout, on, dc, &off)
                                  : minimize_cover(run, layout, on, dc, off);
}

void minimize_each_output(minimizer& run, pla_record& pla, strategy how) {
    cover kept(pla.layout.part_count());
    for (int output = 0; output < pla.layout.output_count(); ++output)
        kept.append(single_output(run, pla, output, how).minimize_on_set());
    pla.on = std::move(kept);
}

void minimize_both_phases(minimizer& run, pla_record& pla, strategy how) {
    cover kept(pla.layout.part_count());
    // An existing phase is the starting point, so toggling an output that was complemented before
    // brings it back to its true form.
    bit_set phase = pla.phase.value_or(pla.layout.full_cube());
    for (int output = 0; output < pla.layout.output_count(); ++output) {
        single_output problem(run, pla, output, how);
        const cover on = problem.minimize_on_set();
        const cover off = problem.minimize_off_set();
        // An output whose off cover is empty keeps its on cover, although zero is fewer. With 5
        // cubes against 3 the off cover is kept; with 3 against 3 the on cover is.
        const bool invert = !off.empty() && off.size() < on.size();
        if (invert)
            phase.toggle(pla.layout.output_part(output));
        kept.append(invert ? off : on);
    }
    pla.on = std::move(kept);
    pla.phase = std::move(phase);
}

cover output_cover_extract(const cube_layout& layout, const cover& cubes, int output) {
    cover result(layout.part_count(), cubes.size());
    // A cube that drives outputs 0 and 2 is extracted for both, so it can end up twice in the
    // joined cover.
    for (const set_view cube : cubes)
        if (cube.has(layout.output_part(output)))
            result.add(cube | layout.outputs().mask);
    return result;
}

cover output_cover_restore(const cube_layout& layout, cover cubes, int output) {
    for (int i = 0; i < cubes.size(); ++i) {
        bit_set cube = cubes[i] - layout.outputs().mask;
        cube.insert(layout.output_part(output));
        cubes.replace(i, cube);
    }
    return cubes;
}

} // namespace zolt::engine
