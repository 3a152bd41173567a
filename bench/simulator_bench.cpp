// From the source to the listing of every signal at every step, beside Icarus Verilog doing the same for the same
// logic: a ring of 64 registers with non-linear feedback, about half of which change at every clock.
#include "lib/support/text.hpp"
#include "tests/support/workspace.hpp"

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

std::string design_source(long clocks) {
    std::string source = "TITLE B\nPATTERN 1\nREVISION 1\nAUTHOR A\nCOMPANY C\nDATE 1/1/25\nCHIP BENCH ZOLT865\n"
                         "PIN 187 CLK\nPIN ? RUN\n";
    for (int i = 0; i < registers; ++i)
        source += format("PIN ? Q%d REG\n", i);
    source += "EQUATIONS\n";
    for (int i = 0; i < registers; ++i)
        source += format("Q%d := RUN * Q%d * /Q%d + RUN * /Q%d * Q%d + /Q%d * /Q%d * /Q%d\n", i, predecessor(i), tap(i),
                         predecessor(i), tap(i), predecessor(i), tap(i), (i + 5) % registers);
    return source + format("SIMULATION\nSETF RUN\nFOR I := 1 TO %ld DO BEGIN CLOCKF CLK END\n", clocks);
}

/// Like the history, it prints each clock before the registers answer, after that, and after its falling edge.
std::string verilog_source(long clocks) {
    std::string source = "module bench;\nreg clk = 0, run = 0;\nreg [63:0] q = 0;\nalways @(posedge clk) begin\n";
    for (int i = 0; i < registers; ++i)
        source += format("q[%d] <= run & q[%d] & ~q[%d] | run & ~q[%d] & q[%d] | ~q[%d] & ~q[%d] & ~q[%d];\n", i,
                         predecessor(i), tap(i), predecessor(i), tap(i), predecessor(i), tap(i), (i + 5) % registers);
    return source + format("end\ntask show; $display(\"%%b %%b %%b\", clk, run, q); endtask\n"
                           "initial begin run = 1; show;\n"
                           "repeat (%ld) begin clk = 1; show; #1 show; clk = 0; #1 show; end\nend\nendmodule\n",
                           clocks);
}

void run_zoltsimu(const workspace& here) {
    here.run("zoltpar", {"bench"});
    here.run("zoltsimu", {"-log"});
}

std::string run_icarus(const workspace& here) {
    here.run("iverilog", {"-o", "bench.vvp", "bench.v"});
    return here.run("vvp", {"bench.vvp"}).out;
}

/// The registers at the last step of the history, as Verilog prints them.
std::string last_state(const std::string& history) {
    std::string bits;
    for (int i = registers - 1; i >= 0; --i) {
        const auto row = history.rfind(format(" Q%d ", i));
        bits += history[history.find_last_of("HL", history.find('\n', row))] == 'H' ? '1' : '0';
    }
    return bits;
}

void zoltsimu(benchmark::State& state) {
    const workspace here;
    here.write("bench.zbs", design_source(state.range(0)));
    for (auto _ : state)
        run_zoltsimu(here);
    if (!here.has("bench.HST"))
        state.SkipWithError("the design was not simulated");
    state.SetComplexityN(state.range(0));
}

void icarus_verilog(benchmark::State& state) {
    const workspace here;
    here.write("bench.zbs", design_source(state.range(0)));
    here.write("bench.v", verilog_source(state.range(0)));
    std::string printed;
    for (auto _ : state)
        printed = run_icarus(here);
    run_zoltsimu(here);
    if (printed.empty())
        state.SkipWithError("iverilog is not installed");
    else if (!printed.ends_with(last_state(here.read("bench.HST")) + "\n"))
        state.SkipWithError("the two simulators end in different states");
}

BENCHMARK(zoltsimu)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(icarus_verilog)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
