// A whole run of zoltmin on a ZOLT865 whose registers each have 12 inputs and up to 20 product terms. The device holds
// 256 of them; the time for each should be the same however many there are.
#include "lib/support/text.hpp"
#include "lib/tree/writer.hpp"
#include "tests/support/flat_design.hpp"
#include "tests/support/workspace.hpp"

#include <benchmark/benchmark.h>
#include <random>

namespace {

using namespace zolt;

constexpr int inputs_of_a_register = 12;
constexpr int input_pins = 100;

std::string register_equation(int number, std::mt19937& random) {
    const auto first_input = random() % (input_pins - inputs_of_a_register);
    auto text = support::format("Q%d :=", number);
    for (auto terms = 12 + random() % 9; terms > 0; --terms) {
        std::string product = " VCC";
        for (unsigned i = 0; i < inputs_of_a_register; ++i)
            if (random() % 2 == 0)
                product += (random() % 2 == 0 ? " * I" : " * /I") + std::to_string(first_input + i);
        text += product + (terms > 1 ? " +" : "");
    }
    return text;
}

/// The argument is the number of registers.
void minimise(benchmark::State& state, const std::vector<std::string>& options) {
    std::mt19937 random(1);
    std::vector<std::string> source;
    for (int i = 0; i < state.range(0); ++i)
        source.insert(source.end(), {register_equation(i, random), support::format("Q%d.CLKF = CLOCK", i)});
    const test::workspace folder;
    folder.write("VORTEN2.TRE", tree::design_text(test::flat_design("ZOLT865", source), tree::bpp_style));
    std::vector<std::string> words{"-otre", "result"};
    words.insert(words.end(), options.begin(), options.end());

    test::run_result run;
    for (auto _ : state)
        run = folder.run("zoltmin", words);
    if (run.status != 0)
        return state.SkipWithError(run.out.c_str());
    constexpr std::string_view peak_line = "allocated was: ";
    state.counters["peak_heap_MB"] = std::stod(run.out.substr(run.out.find(peak_line) + peak_line.size())) / 1e6;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(minimise, as_written, {})->Arg(64)->Arg(256)->Arg(1024)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(minimise, every_form, {"-dt", "-p", "16", "-th", "18"})
    ->Arg(256)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
