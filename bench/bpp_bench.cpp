// Flattening a CASE on a 10-bit selector with 32 outputs: the time for each label should not grow with their number.
#include "tests/support/workspace.hpp"

#include <benchmark/benchmark.h>

namespace {

void flatten_case(benchmark::State& state) {
    std::string source = "CHIP T ZOLT865 PIN ? S[0..9] PIN ? D[0..31] PIN ? Q[0..31] EQUATIONS CASE (S[9..0]) BEGIN\n";
    for (int label = 0; label < state.range(0); ++label)
        source += std::to_string(label) + ": BEGIN Q[31..0] = D[31..0] * D[" + std::to_string(label % 32) + "] END\n";
    const zolt::test::workspace folder;
    folder.write("case.zbs", source + "OTHERWISE: BEGIN Q[31..0] = GND END END\n");
    folder.must_run("zoltpar", {"case.zbs", "-tre", "case.tre"});
    for (auto _ : state)
        if (folder.run("zoltbpp", {"case.tre"}).status != 0)
            state.SkipWithError("the post-processor failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(flatten_case)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
