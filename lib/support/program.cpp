#include "lib/support/program.hpp"

#include "lib/files/output.hpp"
#include "lib/files/stopped_run.hpp"
#include "lib/support/data_files.hpp"
#include "lib/support/deep_stack.hpp"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace zolt::support {
namespace {

int run_reporting_failures(const arguments& words, program run) {
    try {
        return run_on_deep_stack([&] { return run(words, std::cout); });
    } catch (const missing_data_file& failure) {
        std::cout << failure.what();
    } catch (const std::bad_alloc&) {
        std::cout << "\n %% OUT OF MEMORY.\n %% PROGRAM ABNORMALLY TERMINATED.\n";
    } catch (const std::exception& failure) {
        std::cout << "\n %% " << failure.what() << "\n %% PROGRAM ABNORMALLY TERMINATED.\n";
    }
    return exit_failure;
}

constexpr std::string_view lost_messages = "The messages of this run could not all be written to standard output.\n";

/// From here on a stop ends the run with its own status: its results are in place, and what the stop cuts short is
/// only the writing of its last messages, which it says were lost.
void end_stops_with(int status, const std::shared_ptr<std::atomic<bool>>& telling) {
    files::end_stops([status, telling] {
        if (*telling)
            files::say_without_waiting(lost_messages);
        // Below main, and on the stopping thread: nothing else can end a run whose main thread waits in a write to a
        // pipe that nobody reads, and returning from here would have the stop die of the signal.
        std::_Exit(status);
    });
}

} // namespace

void report_lost_messages() {
    std::cerr << lost_messages;
}

int program_main(int argc, char** argv, program run) {
    files::take_stop_signals();
    // As failed writes these are reported and cleaned up after; as signals they would leave temporaries behind.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    const int status = run_reporting_failures(arguments(argv + std::min(argc, 1), argv + argc), run);
    // The status tells what became of the files. A run that replaced its results has done its work even when nobody
    // could read its messages, and calling it a failure would have the user run it again on its own result.
    const auto telling = std::make_shared<std::atomic<bool>>(true);
    end_stops_with(status, telling);
    const bool told = static_cast<bool>(std::cout.flush()); // a full pipe may hold it up until a stop comes
    *telling = false;
    if (!told)
        report_lost_messages();
    if (status != exit_success && status != exit_warnings)
        if (const auto problem = installation_problem())
            std::cerr << *problem << '\n';
    return status;
}

} // namespace zolt::support
