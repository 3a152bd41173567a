// zoltjed as a whole process, on devices with every macrocell in use: the smallest and the largest, whose fuse maps
// differ more than tenfold.
#include "tests/support/fuse_map/encoder.hpp"
#include "tests/support/fuse_map/random_design.hpp"
#include "tests/support/workspace.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace zolt;

/// The argument is the number of the device.
void run_on_full_map(benchmark::State& state, const std::vector<std::string>& words) {
    const test::workspace folder;
    const auto map =
        test::jedec_text(test::random_design(static_cast<device::part>(state.range(0)), 1, {.percent_used = 100}));
    folder.write("top.jed", map);
    for (auto _ : state)
        if (folder.run("zoltjed", words).status != 0)
            state.SkipWithError("zoltjed failed");
    state.counters["map_bytes"] = static_cast<double>(map.size());
}

void disassemble(benchmark::State& state) {
    run_on_full_map(state, {"top"});
}
BENCHMARK(disassemble)->Arg(510)->Arg(865)->UseRealTime()->Unit(benchmark::kMillisecond);

void mend_checksums(benchmark::State& state) {
    run_on_full_map(state, {"top", "-jdm"});
}
BENCHMARK(mend_checksums)->Arg(510)->Arg(865)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
