#include "lib/support/program.hpp"

#include "lib/files/stopped_run.hpp"
#include "lib/support/data_files.hpp"
#include "lib/support/deep_stack.hpp"

#include <algorithm>
#include <csignal>
#include <iostream>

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

} // namespace

void report_lost_messages() {
    std::cerr << "The messages of this run could not all be written to standard output.\n";
}

int program_main(int argc, char** argv, program run) {
    files::take_stop_signals();
    // As failed writes these are reported and cleaned up after; as signals they would leave temporaries behind.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    const int status = run_reporting_failures(arguments(argv + std::min(argc, 1), argv + argc), run);
    // The status tells what became of the files. A run that replaced its results has done its work even when nobody
    // could read its messages, and calling it a failure would have the user run it again on its own result.
    const bool told = static_cast<bool>(std::cout.flush()); // a stop may still end a wait for a full pipe
    files::end_stops();
    if (!told)
        report_lost_messages();
    if (status != exit_success && status != exit_warnings)
        if (const auto problem = installation_problem())
            std::cerr << *problem << '\n';
    return status;
}

} // namespace zolt::support
