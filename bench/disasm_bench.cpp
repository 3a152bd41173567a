// zoltjed as a whole process, on the largest device with every macrocell in use.
#include "tests/support/fuse_map/encoder.hpp"
#include "tests/support/fuse_map/random_design.hpp"
#include "tests/support/workspace.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace zolt;

void run_on_full_map(benchmark::State& state, const std::vector<std::string>& words) {
    const test::workspace folder;
    folder.write("top.jed", test::jedec_text(test::random_design(device::part::zolt865, 1, {.percent_used = 100})));
    for (auto _ : state)
        if (folder.run("zoltjed", words).status != 0)
            state.SkipWithError("zoltjed failed");
}

void disassemble(benchmark::State& state) {
    run_on_full_map(state, {"top"});
}
BENCHMARK(disassemble)->UseRealTime()->Unit(benchmark::kMillisecond);

void mend_checksums(benchmark::State& state) {
    run_on_full_map(state, {"top", "-jdm"});
}
BENCHMARK(mend_checksums)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
