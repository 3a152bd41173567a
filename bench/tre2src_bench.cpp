// From the text of a tree to the text of its source: the time for each line should not grow with the size of the tree.
#include "lib/tree/reader.hpp"
#include "lib/tree/writer.hpp"
#include "tre2src/source_text.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using namespace zolt::tree;

/// The arguments are the number of equations and the terms of each.
void convert(benchmark::State& state) {
    const auto term = make_node(token::not_op, make_node(token::and_op, identifier("ENABLE"), identifier("DATA[3]")));
    const auto sum = chain(token::or_op, std::vector(static_cast<std::size_t>(state.range(1)), term));
    design whole{{"bench.zbs"}, {block{{.name = "BENCH", .type_name = "LOGIC"}}}};
    whole.top().sections.push_back({.items = std::vector(static_cast<std::size_t>(state.range(0)),
                                                         make_node(token::equals, identifier("Q"), sum))});
    const auto text = design_text(whole, compiler_style);
    const zolt::support::device_table no_devices("");

    for (auto _ : state)
        benchmark::DoNotOptimize(zolt::tre2src::source_text(parse_design(text), no_devices));
    state.SetItemsProcessed(state.iterations() * std::ranges::count(text, '\n'));
}

BENCHMARK(convert)
    ->ArgsProduct({{400, 4'000, 40'000}, {5}})
    ->ArgsProduct({{1}, {2'000, 20'000}})
    ->ArgNames({"equations", "terms"})
    ->Unit(benchmark::kMillisecond);

} // namespace
