/*
 * Minimizes a cover by generating all primes and solving a covering problem over them. The primes
 * are split into classes, the essential ones are taken outright, and mincov picks the others from
 * a table. If an off-set is given and the run does not skip the step, the chosen cover is then
 * made sparse. On request the classes and the table are dumped to files or to the trace output.
 */
#include "zoltmin/c/exact.hpp"

#include "lib/files/output.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/irredundant.hpp"
#include "zoltmin/c/matrix_text.hpp"
#include "zoltmin/c/pla_writer.hpp"
#include "zoltmin/c/primes.hpp"
#include "zoltmin/c/sparsify.hpp"

#include <iostream>
#include <sstream>

namespace zolt::engine {

namespace {

void dump(const minimizer& run, const char* extension, const std::string& text) {
    if (!run.dump_name.empty() && run.dump_name != "(stdin)") {
        try {
            // Returning here keeps text that reached its file out of the trace. After a failed
            // write control runs on to the trace output, so the text is still shown.
            return files::write_file(run.dump_name + extension, text);
        } catch (const files::write_error& error) {
            std::cerr << "minimize: Unable to open " << error.path() << '\n';
        }
    }
    run.trace.out() << text;
}

void exact_dump_primes(const minimizer& run, const cube_layout& layout, const redundancy_classes& classes,
                       const sparse_matrix& table) {
    std::ostringstream primes;
    pla_write_header(primes, pla_record(layout), pla_type::on_set);
    primes << "# Essential primes are\n";
    cover_write(primes, layout, classes.essential.cubes);
    primes << "# Totally redundant primes are\n";
    cover_write(primes, layout, classes.totally_redundant.cubes);
    primes << "# Partially redundant primes are\n";
    cover_write(primes, layout, classes.partially_redundant.cubes);
    dump(run, ".primes", primes.str());

    std::ostringstream elements;
    matrix_write(elements, table);
    dump(run, ".pi", elements.str());
}

mincov_options covering_options(const cover& primes, exact_options options, const tracer& trace) {
    constexpr int traced_depth = 4;
    mincov_options result{
        .search = options.covering, .trace_depth = trace.wants(trace_bit::mincov) ? traced_depth : 0, .trace = trace};
    // The weights follow the order of `primes`, with one entry for every prime, even those that
    // need no choice, because a column is numbered by its prime. A prime with 7 of 10 parts set
    // weighs 3, the number of parts it lacks. For the other goal the list of weights stays empty.
    if (options.goal == exact_goal::fewest_literals)
        for (const set_view prime : primes)
            result.weights.by_column.push_back(primes.bits_per_set() - set_count(prime));
    return result;
}

cover choose_primes(const minimizer& run, const cube_layout& layout, const cover& on, const cover& dc,
                    exact_options options) {
    // The topics are switched on in a copy, so the run's own trace settings stay as they were.
    tracer trace = run.trace;
    if (trace.wants(trace_bit::exact)) {
        trace.enable(trace_bit::irredundant);
        trace.enable(trace_bit::mincov);
    }
    const cover primes = all_prime_cubes(cube_list(layout, on, dc), trace);
    const redundancy_classes classes = irred_split(layout, primes, dc, trace);
    const sparse_matrix table = irred_table(layout, classes, dc, trace);
    const index_list chosen = mincov(table, covering_options(primes, options, trace));
    if (trace.wants(trace_bit::exact))
        exact_dump_primes(run, layout, classes, table);

    // The essential primes are copied in first, since the covering only supplies what they leave
    // open. The chosen indices refer to `primes`, which must therefore keep its order from the
    // split to this point.
    cover result = classes.essential.cubes;
    for (const int index : chosen)
        result.add(primes[index]);
    return result;
}

/// The traces of the covering would only repeat themselves for every output, so they are off meanwhile.
cover quietly_sparsify(minimizer& run, const cube_layout& layout, cover cubes, const cover& dc, const cover& off) {
    minimizer quiet = run;
    for (const trace_bit topic : {trace_bit::irredundant, trace_bit::mincov, trace_bit::sharp})
        quiet.trace.disable(topic);
    cubes = sparsify(quiet, layout, std::move(cubes), dc, off);
    // The copy started with the totals so far, so its totals replace those of the run. Nothing
    // else is taken back, and the disabled topics vanish with the copy.
    run.step_totals = std::move(quiet.step_totals);
    return cubes;
}

} // namespace

cover exact_minimization(minimizer& run, const cube_layout& layout, const cover& on, const cover& dc, const cover* off,
                         exact_options options) {
    cover result = choose_primes(run, layout, on, dc, options);
    // Without an off-set the sparse step cannot run, so the chosen primes are returned as they
    // are.
    if (run.skip_sparse_step || off == nullptr)
        return result;
    return quietly_sparsify(run, layout, std::move(result), dc, *off);
}

} // namespace zolt::engine
