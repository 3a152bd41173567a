/*
 * Refuses unknown options with status 1, then sets up the build as the installation and runs the
 * registered benchmarks on a deep stack.
 */
#include "lib/support/deep_stack.hpp"
#include "tests/support/workspace.hpp"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    zolt::test::use_build_as_installation();
    return zolt::support::run_on_deep_stack([] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
