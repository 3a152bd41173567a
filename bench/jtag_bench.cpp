// zoltpro as a whole process, writing SVF for the largest device.
#include "lib/support/text.hpp"
#include "tests/support/simulated_chip.hpp"
#include "tests/support/workspace.hpp"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace zolt;

constexpr int pin_count = 208;

// Each field is closed by the asterisk that the next one writes first, and the last by the return.
// The header brings its own, so fuse 0 adds only "L0" on a new line, while fuse 64 adds an
// asterisk and then "L64". With no vectors, the final asterisk closes the last row of fuses.
std::string random_map(long vectors) {
    std::mt19937 random(1);
    std::string text = "\2ZOLT865*";
    for (int fuse = 0; fuse < test::array_of(865).array_fuses; ++fuse) {
        if (fuse % 64 == 0)
            text += support::format("%s\nL%d ", fuse == 0 ? "" : "*", fuse);
        text += (random() & 1) != 0 ? '1' : '0';
    }
    // Vectors count from 1, and each has one character for every pin.
    for (long vector = 1; vector <= vectors; ++vector)
        text += support::format("*\nV%ld ", vector) + std::string(pin_count, 'N');
    return text + "*\n\3";
}

void write_svf(benchmark::State& state, const std::string& action, long vectors) {
    const test::workspace folder;
    folder.write("top.jed", random_map(vectors));
    // The map and this file are written once, ahead of the loop, so only the runs of zoltpro are
    // timed.
    folder.write("top.wch", "zolt865 " + action + " 6 top.jed /;\n");
    for (auto _ : state)
        if (folder.run("zoltpro", {"-i", "top.wch", "-s", "A"}, {.input = "o\no\n"}).status != 0)
            state.SkipWithError("zoltpro failed");
}

void program_and_verify(benchmark::State& state) {
    write_svf(state, "p", 0);
}
BENCHMARK(program_and_verify)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The time must grow with the number of vectors and no faster.
void function_test(benchmark::State& state) {
    write_svf(state, "t", state.range(0));
}
BENCHMARK(function_test)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
