// How good and how quick the heuristic is: for each function its product terms, the exact minimum, and the time.
#include "tests/support/cover_oracle.hpp"
#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/exact.hpp"
#include "zoltmin/c/minimize.hpp"

#include <benchmark/benchmark.h>

namespace zolt::engine {
namespace {

struct sample {
    std::string name;
    pla_record problem;
};

// The function has one output, which is 1 while the count of ones lies from least to most, both
// included. So (9, 5, 9) is the majority of nine inputs: five ones give 1, four give 0.
pla_record ones_between(int inputs, int least, int most) {
    return test::problem_of_function(
        inputs, 1, [=](unsigned in) { return std::popcount(in) >= least && std::popcount(in) <= most; });
}

std::vector<sample> make_samples() {
    using test::problem_of_function;
    // Two operands are packed into one input word: for the adder, in = 35 means 3 + 2. The output
    // count has to hold the largest result, such as 15 + 15 = 30 in 5 bits, 7 * 7 = 49 in 6, or 31
    // * 31 = 961 in 10.
    std::vector<sample> samples{
        {"add_4_bits", problem_of_function(8, 5, [](unsigned in) { return in % 16 + in / 16; })},
        {"multiply_3_bits", problem_of_function(6, 6, [](unsigned in) { return in % 8 * (in / 8); })},
        {"square_5_bits", problem_of_function(5, 10, [](unsigned in) { return in * in; })},
        {"increment_8_bits", problem_of_function(8, 8, [](unsigned in) { return in + 1; })},
        {"compare_4_bits", problem_of_function(8, 1, [](unsigned in) { return in % 16 < in / 16; })},
        {"remainder_of_8_bits_by_5", problem_of_function(8, 3, [](unsigned in) { return in % 5; })},
        {"count_7_ones", problem_of_function(7, 3, [](unsigned in) { return std::popcount(in); })},
        {"majority_of_9", ones_between(9, 5, 9)},
        {"2_to_4_ones_of_6", ones_between(6, 2, 4)},
        {"3_or_4_ones_of_8", ones_between(8, 3, 4)},
    };
    // A fixed seed, so that figures from different runs are about the same functions.
    std::mt19937 random(1);
    for (int inputs = 6; inputs <= 9; ++inputs)
        for (const int percent_dc : {0, 10})
            samples.push_back({"random_" + std::to_string(inputs) + (percent_dc > 0 ? "_with_dont_cares" : ""),
                               test::random_problem(cube_layout(inputs, {1}), 40, percent_dc, random)});
    return samples;
}

/// As the minimiser does it for an equation: the off-set is worked out first.
int heuristic_size(const pla_record& problem) {
    minimizer run;
    // The don't cares are left out of the off-set, which leaves the heuristic free to cover them.
    // This runs inside the timed loops, so the complement is part of the time reported.
    const cover off = complement(cube_list(problem.layout, problem.on, problem.dc));
    return minimize_cover(run, problem.layout, problem.on, problem.dc, off).size();
}

int exact_size(const pla_record& problem) {
    minimizer run;
    return exact_minimization(run, problem.layout, problem.on, problem.dc, nullptr).size();
}

void against_the_minimum(benchmark::State& state, std::span<const sample> samples) {
    int terms = 0;
    for ([[maybe_unused]] auto _ : state) {
        // Starts again in each iteration, so the total left after the loop is that of one pass and
        // not of all of them.
        terms = 0;
        for (const sample& each : samples)
            terms += heuristic_size(each.problem);
    }
    // The exact minimum is found after the loop has ended, which keeps its cost out of the
    // measured time.
    int minimum = 0;
    for (const sample& each : samples)
        minimum += exact_size(each.problem);
    state.counters["terms"] = terms;
    state.counters["minimum"] = minimum;
    // With 42 terms against a minimum of 40 this gives 5.
    state.counters["percent_over"] = 100.0 * (terms - minimum) / minimum;
}

const std::vector<sample>& samples() {
    // Built at the first call, which comes from the registration below while static objects are
    // being initialised. As a local static it is ready by then, and references to its elements
    // stay good for the whole run.
    static const std::vector<sample> all = make_samples();
    return all;
}

void one_function(benchmark::State& state) {
    const sample& each = samples().at(state.range(0));
    state.SetLabel(each.name);
    against_the_minimum(state, {&each, 1});
}
// DenseRange includes its upper end, hence the 1 taken off: the last argument must still be a
// valid index for at().
BENCHMARK(one_function)->DenseRange(0, static_cast<int>(samples().size()) - 1)->Unit(benchmark::kMillisecond);

void all_functions(benchmark::State& state) {
    against_the_minimum(state, samples());
}
BENCHMARK(all_functions)->Unit(benchmark::kMillisecond);

void random_minterms(benchmark::State& state) {
    // Seeded anew in each call, so that when the library calls this again with another number of
    // iterations it measures the same problem.
    std::mt19937 random(2);
    const pla_record problem = test::random_problem(cube_layout(static_cast<int>(state.range(0)), {1}), 50, 0, random);
    for ([[maybe_unused]] auto _ : state)
        state.counters["terms"] = heuristic_size(problem);
}
BENCHMARK(random_minterms)->DenseRange(8, 12, 2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zolt::engine
