// Reading and writing design trees: the time for each line should not grow with the size of the tree.
#include "lib/tree/reader.hpp"
#include "lib/tree/writer.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using namespace zolt::tree;

// Builds one equation, Q = ENABLE * /DATA[3] + ..., with the same product repeated as often as
// terms says, and then repeats that equation. Size is thus the only thing that differs between two
// designs of the same shape.
design design_of(std::size_t equations, std::size_t terms) {
    design whole{{"bench.zbs"}, {block{}}};
    const auto term = make_node(token::and_op, identifier("ENABLE"), make_node(token::not_op, identifier("DATA[3]")));
    const auto equation = make_node(token::equals, identifier("Q"), chain(token::or_op, std::vector(terms, term)));
    whole.top().sections.push_back({.items = std::vector(equations, equation)});
    return whole;
}

design many_equations(std::size_t lines) {
    constexpr std::size_t terms = 5;
    // Goes with the five terms above and must change with them. The division rounds down: 10,000
    // lines give 384 equations, or 9,984 lines.
    constexpr std::size_t lines_per_equation = 26;
    return design_of(lines / lines_per_equation, terms);
}

// Puts all the growth into a single expression, where many_equations keeps each expression small
// and adds more of them.
design one_sum(std::size_t terms) {
    return design_of(1, terms);
}

void read_tree(benchmark::State& state, design (*make)(std::size_t)) {
    const auto text = design_text(make(static_cast<std::size_t>(state.range(0))), compiler_style);
    for (auto _ : state)
        benchmark::DoNotOptimize(parse_design(text));
    // Counts the lines really present in the text, so the rate holds for either shape and despite
    // the rounding in many_equations.
    state.SetItemsProcessed(state.iterations() * std::ranges::count(text, '\n'));
}

void write_tree(benchmark::State& state, design (*make)(std::size_t)) {
    const auto whole = make(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(design_text(whole, compiler_style));
    // The loop discards its texts, so one more is written here, outside the timing, to count its
    // lines.
    state.SetItemsProcessed(state.iterations() * std::ranges::count(design_text(whole, compiler_style), '\n'));
}

BENCHMARK_CAPTURE(read_tree, lines, many_equations)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write_tree, lines, many_equations)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);
// Here the argument is a number of terms, not of lines.
BENCHMARK_CAPTURE(read_tree, terms, one_sum)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write_tree, terms, one_sum)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

} // namespace
