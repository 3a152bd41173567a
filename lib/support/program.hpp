// What every program's `main` does around its work.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zolt::support {

/// The command line without the program's name.
using arguments = std::vector<std::string>;

constexpr int exit_success = 0;
constexpr int exit_failure = 1;
constexpr int exit_warnings = 2; ///< for the programs that tell warnings apart

/// A whole program. `console` stands for standard output, so that tests can call it.
using program = int (*)(const arguments& words, std::ostream& console);

/// Runs a program on a deep stack and gives its exit status. SIGINT, SIGTERM, SIGHUP and the other signals that would
/// end it stop it as `files::take_stop_signals` says, until `run` has returned; one that comes later, while the last
/// messages wait for a full pipe, ends the process at once with the status. A missing data file, and whatever else the
/// program had no message for, is reported here and gives status 1. Standard output that could not be written is told
/// on standard error and leaves the status alone, since the program may already have replaced its results.
int program_main(int argc, char** argv, program run);

/// Says on standard error that standard output lost some of the run's messages, for a program that cannot use
/// `program_main`. The status stays what it was.
void report_lost_messages();

} // namespace zolt::support
