// Whole runs of zoltpar, from its start to its files. Ten times the lines should take about ten times as long.
#include "lib/support/text.hpp"
#include "tests/support/workspace.hpp"

#include <benchmark/benchmark.h>

namespace {

using zolt::support::format;

const std::string declarations = "CHIP BENCH ZOLT865\nPIN ? CLK\nPIN ? D[0..31]\nNODE ? Q[0..31] REG\n"
                                 "STRING READY '(D[0] * /D[1])'\n";

void compile(benchmark::State& state, const std::string& source, int status = 0) {
    const zolt::test::workspace here;
    here.write("bench.zbs", source);
    for (auto _ : state)
        if (here.run("zoltpar", {"bench"}).status != status)
            state.SkipWithError("the run ended with another status");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void equations(benchmark::State& state) {
    std::string source = declarations + "EQUATIONS\n";
    for (int i = 0; i < state.range(0); ++i)
        source += format("IF READY THEN BEGIN Q[%d] := D[%d] * /Q[%d] + CLK END\n", i % 32, i % 31, i % 29);
    compile(state, source);
}

/// Every line brings a new state and a new condition.
void states(benchmark::State& state) {
    std::string source = declarations + "STATE\n", conditions = "CONDITIONS\n";
    for (int i = 0; i < state.range(0) / 2; ++i) {
        source += format("S%d := C%d -> S%d +-> S0\n", i, i, i + 1);
        conditions += format("C%d = D[%d] * CLK\n", i, i % 32);
    }
    compile(state, source + conditions);
}

/// Repairs are tried at the bottom of one long sum.
void syntax_errors(benchmark::State& state) {
    std::string source = declarations + "EQUATIONS\nQ[0] := CLK\n";
    for (int i = 1; i <= state.range(0); ++i)
        source += i > state.range(0) - 50 && i % 10 == 0 ? "+ $ CLK\n" : "+ CLK\n";
    compile(state, source, 1);
}

BENCHMARK(equations)->RangeMultiplier(10)->Range(1000, 100000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(states)->RangeMultiplier(10)->Range(1000, 100000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(syntax_errors)->RangeMultiplier(10)->Range(1000, 10000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
