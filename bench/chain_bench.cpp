// Each stage as a user meets it, a process from start to end. Two ratios are measured, both sides of each in turn, so
// that a busy machine slows them alike:
//
//   empty_processes   a small design, against `true`
//   tenfold           a design with ten times the registers and states, against the smaller one
//
// and, where valgrind is installed, one that no load and no other machine changes:
//
//   instructions      the instructions that the stage runs on the small design, against those of `true`
//
// An empty process costs the kernel far more than it costs the processor, so the first ratio says how a machine's
// process start compares with its speed of computing; the last one does not depend on the machine.
#include "lib/files/input.hpp"
#include "lib/support/text.hpp"
#include "tests/support/workspace.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace zolt;
using support::format;
using command = std::vector<std::string>;

constexpr std::string_view stages[] = {"zoltpar", "zoltbpp", "zoltexp", "zoltmin", "zolttpl2", "zoltsimu"};

/// No stage replaces its input, so each can be run again and again.
command command_of(std::string_view stage, const std::string& name) {
    const command arguments[] = {
        {name + ".zbs", "-tre", name + "1.TRE"},  {name + "1.TRE", "-tre", name + "2.TRE"},
        {name + "2.TRE", "-tre", name + "3.TRE"}, {"-itre", name + "3.TRE", "-otre", name + "4.TRE"},
        {name + "4.TRE", "-zbs", name + ".out"},  {name + "4.TRE"},
    };
    auto words = arguments[std::ranges::find(stages, stage) - stages];
    words.insert(words.begin(), test::build_directory() + "/bin/" + std::string(stage));
    return words;
}

/// Spawned and not forked, since copying this process would cost more than `true` does.
double seconds_of(const command& words, const char* standard_error = nullptr) {
    std::vector<char*> pointers;
    for (const auto& word : words)
        pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (standard_error)
        ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, standard_error, O_WRONLY | O_CREAT | O_TRUNC, 0644);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = -1;
    if (::posix_spawn(&child, pointers[0], &quiet, nullptr, pointers.data(), environ) == 0)
        ::waitpid(child, &status, 0);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    ::posix_spawn_file_actions_destroy(&quiet);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 1)
        throw std::runtime_error(words[0] + " failed");
    return taken.count();
}

constexpr const char* valgrind = "/usr/bin/valgrind";

/// The instructions that a process runs, the dynamic linker's included, as valgrind counts them.
double instructions_of(command words) {
    words.insert(words.begin(), {valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null"});
    seconds_of(words, "callgrind.txt");
    const auto report = files::read_file("callgrind.txt").value_or("");
    const auto count = report.find("Collected : ");
    if (count == std::string::npos)
        throw std::runtime_error("valgrind counted nothing");
    return std::stod(report.substr(count + 12));
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

double ratio_of(benchmark::State& state, const command& measured, const command& yardstick) {
    std::vector<double> measured_times, yardstick_times;
    for (auto _ : state) {
        yardstick_times.push_back(seconds_of(yardstick));
        measured_times.push_back(seconds_of(measured));
        state.SetIterationTime(measured_times.back());
    }
    return median(measured_times) / median(yardstick_times);
}

void prepare(const test::workspace& folder, const std::string& name, const std::string& source) {
    folder.write(name + ".zbs", source);
    for (const auto stage : stages)
        seconds_of(command_of(stage, name));
}

std::string random_sum(std::mt19937& random) {
    constexpr int terms = 8, inputs = 10;
    std::string sum = "GND";
    for (int term = 0; term < terms; ++term) {
        sum += "\n + VCC";
        for (int input = 0; input < inputs; ++input)
            if (random() % 2 == 0)
                sum += format(" * %sD[%d]", random() % 2 == 0 ? "/" : "", input);
    }
    return sum;
}

std::string design_of(int registers) {
    std::mt19937 random(1);
    auto source = format("CHIP BENCH ZOLT865 PIN ? CLK PIN ? LOAD PIN ? D[0..9] NODE ? Q[1..%d] REG\n"
                         "EQUATIONS Q[1..%d].CLKF = CLK\n",
                         registers, registers);
    for (int i = 1; i <= registers; ++i)
        source += format("IF LOAD THEN BEGIN Q[%d] := %s END ELSE BEGIN Q[%d] := Q[%d] END\n", i,
                         random_sum(random).c_str(), i, i);
    source += "STATE MOORE_MACHINE CLKF = CLK\n";
    const int states = registers / 6;
    for (int i = 0; i < states; ++i)
        source += format("S%d := LOAD -> S%d +-> S%d\n", i, (i + 1) % states, i);
    source += "SIMULATION SETF /CLK LOAD\n";
    for (int step = 0; step < 500; ++step)
        source += format("SETF D[9..0] = %d CLOCKF CLK\n", static_cast<int>(random() % 1024));
    return source;
}

void small_design(benchmark::State& state, std::string_view stage) {
    const test::workspace folder;
    prepare(folder, "small", files::read_file(test::source_directory() + "/examples/traffic_light.zbs").value());
    state.counters["empty_processes"] = ratio_of(state, command_of(stage, "small"), {"/bin/true"});
    if (::access(valgrind, X_OK) == 0)
        state.counters["instructions"] = instructions_of(command_of(stage, "small")) / instructions_of({"/bin/true"});
}

void large_design(benchmark::State& state, std::string_view stage) {
    const test::workspace folder;
    prepare(folder, "one", design_of(36));
    prepare(folder, "ten", design_of(360));
    state.counters["tenfold"] = ratio_of(state, command_of(stage, "ten"), command_of(stage, "one"));
}

[[maybe_unused]] const bool registered = [] {
    for (const auto stage : stages)
        benchmark::RegisterBenchmark(("small_design/" + std::string(stage)).c_str(), small_design, stage)
            ->Iterations(200)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (const auto stage : stages)
        benchmark::RegisterBenchmark(("large_design/" + std::string(stage)).c_str(), large_design, stage)
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
