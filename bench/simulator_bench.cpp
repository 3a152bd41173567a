// From the source to the listing of every signal at every step, beside Icarus Verilog doing the same for the same
// logic: a ring of 64 registers with non-linear feedback, about half of which change at every clock.
#include "lib/support/text.hpp"
#include "tests/support/workspace.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using zolt::support::format;
using zolt::test::workspace;

constexpr int registers = 64;

/// The register whose value register i takes, and the one that turns it over.
int predecessor(int i) {
    return (i + registers - 1) % registers;
}
int tap(int i) {
    return (i * 7 + 13) % registers == predecessor(i) ? i : (i * 7 + 13) % registers;
}

/// The next value of register i. All registers start at 0, and the first one breaks out of that state.
std::string next_value(int i, const char* both, const char* either, const char* negation) {
    const auto factor = [&](int index, bool negated) {
        return both + ((negated ? negation : "") + format("Q[%d]", index));
    };
    auto sum = "RUN" + factor(predecessor(i), false) + factor(tap(i), true) + either + "RUN" +
               factor(predecessor(i), true) + factor(tap(i), false);
    return i != 0 ? sum : sum + either + "RUN" + factor(predecessor(i), true) + factor(tap(i), true) + factor(5, true);
}

std::string design_source(long clocks) {
    std::string source = "TITLE B\nPATTERN 1\nREVISION 1\nAUTHOR A\nCOMPANY C\nDATE 1/1/25\nCHIP BENCH ZOLT865\n"
                         "PIN 187 CLK\nPIN ? RUN\nPIN ? Q[0..63] REG\nEQUATIONS\n";
    for (int i = 0; i < registers; ++i)
        source += format("Q[%d] := ", i) + next_value(i, " * ", " + ", "/") + "\n";
    return source + format("SIMULATION\nSETF RUN\nFOR I := 1 TO %ld DO BEGIN CLOCKF CLK END\n", clocks);
}

/// Like the history, it prints each clock before the registers answer, after that, and after its falling edge.
std::string verilog_source(long clocks) {
    std::string source = "module bench;\nreg CLK = 0, RUN = 0;\nreg [63:0] Q = 0;\nalways @(posedge CLK) begin\n";
    for (int i = 0; i < registers; ++i)
        source += format("Q[%d] <= ", i) + next_value(i, " & ", " | ", "~") + ";\n";
    return source + format("end\ntask show; $display(\"%%b %%b %%b\", CLK, RUN, Q); endtask\n"
                           "initial begin RUN = 1; show;\n"
                           "repeat (%ld) begin CLK = 1; show; #1 show; CLK = 0; #1 show; end\nend\nendmodule\n",
                           clocks);
}

/// Gives the largest resident size of the simulator, in KiB.
long run_zoltsimu(const workspace& here) {
    here.run("zoltpar", {"bench"});
    here.run("zoltbpp");
    here.run("zoltmin");
    return here.run("zoltsimu", {"-log"}).peak_kib;
}

void run_icarus(const workspace& here) {
    here.run("sh", {"-c", "iverilog -o bench.vvp bench.v && vvp bench.vvp > bench.out"});
}

/// The registers at the last step of the history, as Verilog prints them.
std::string last_state(const std::string& history) {
    std::string bits;
    for (int i = registers - 1; i >= 0; --i) {
        const auto row = history.rfind(format(" Q[%d] ", i));
        bits += history[history.find_last_of("HL", history.find('\n', row))] == 'H' ? '1' : '0';
    }
    return bits;
}

void zoltsimu(benchmark::State& state) {
    const workspace here;
    here.write("bench.zbs", design_source(state.range(0)));
    long peak_kib = 0;
    for (auto _ : state)
        peak_kib = std::max(peak_kib, run_zoltsimu(here));
    if (!here.has("bench.HST"))
        state.SkipWithError("the design was not simulated");
    state.SetComplexityN(state.range(0));
    // The listings are written as they fill, so this should not grow with the clocks.
    state.counters["zoltsimu_peak_MiB"] = static_cast<double>(peak_kib) / 1024;
}

void icarus_verilog(benchmark::State& state) {
    const workspace here;
    here.write("bench.zbs", design_source(state.range(0)));
    here.write("bench.v", verilog_source(state.range(0)));
    for (auto _ : state)
        run_icarus(here);
    run_zoltsimu(here);
    if (!here.has("bench.out"))
        state.SkipWithError("iverilog is not installed");
    else if (!here.read("bench.out").ends_with(last_state(here.read("bench.HST")) + "\n"))
        state.SkipWithError("the two simulators end in different states");
}

BENCHMARK(zoltsimu)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(icarus_verilog)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
