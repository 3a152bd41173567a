// The whole program on machines with four branches in each state. The equations grow as the states times the square of
// the state bits, since each bit has a term for each branch, and the time should grow no faster.
#include "lib/support/text.hpp"
#include "tests/support/workspace.hpp"

#include <benchmark/benchmark.h>

namespace {

using zolt::support::format;

std::string machine_source(int states) {
    std::string source = "CHIP BENCH ZOLT865\nPIN ? CLK\nPIN ? A\nPIN ? B\nPIN ? C\nPIN ? X REG\nPIN ? Y REG\n"
                         "STATE\nMOORE_MACHINE\nDEFAULT_BRANCH HOLD_STATE\nCLKF = CLK\n";
    for (int i = 0; i < states; ++i) {
        source += format("S%d := K0 -> S%d + K1 -> S%d + K2 -> S%d + K3 -> S%d\n", i, (i + 1) % states,
                         (3 * i + 2) % states, (5 * i + 3) % states, (7 * i + 5) % states);
        source += format("S%d.OUTF = %sX * %sY\n", i, i % 2 == 0 ? "/" : "", i % 3 == 0 ? "/" : "");
    }
    return source + "CONDITIONS\nK0 = C * /A * /B\nK1 = C * /A * B\nK2 = C * A * /B\nK3 = C * A * B\n";
}

void expand(benchmark::State& state) {
    const zolt::test::workspace folder;
    folder.write("bench.zbs", machine_source(static_cast<int>(state.range(0))));
    folder.must_run("zoltpar", {"bench.zbs"});
    folder.must_run("zoltbpp");
    zolt::test::run_result result;
    for (auto _ : state)
        result = folder.run("zoltexp", {"-tre", "expanded"});

    constexpr std::string_view memory_line = "allocated was: ";
    if (!result.says("Processed Successfully"))
        return state.SkipWithError("the expander failed");
    state.counters["peak_bytes"] = std::stod(result.out.substr(result.out.find(memory_line) + memory_line.size()));
    state.counters["tree_bytes"] = static_cast<double>(folder.read("expanded.TRE").size());
}

BENCHMARK(expand)->RangeMultiplier(2)->Range(32, 1024)->ArgName("states")->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
