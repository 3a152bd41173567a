/*
 * Forks a child that offers itself for tracing and becomes the program, while the parent resumes
 * its threads from one system call stop to the next.
 */
#include "tests/chain/stepped_run.hpp"

#include <csignal>
#include <cstdlib>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zolt::chain {
namespace {

[[noreturn]] void become_traced(const std::string& command) {
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1); // the leak check would have to trace the program itself
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0)
        ::execl("/bin/sh", "sh", "-c", ("exec \"$VORTEN\"/bin/" + command + " >/dev/null 2>&1").c_str(), nullptr);
    ::_exit(EXIT_FAILURE);
}

} // namespace

std::optional<int> stepped_run(const std::string& command, const std::function<void()>& at_each_stop) {
    const pid_t child = ::fork();
    if (child == 0)
        become_traced(command);
    int status = 0;
    // A child that may not be traced exits without stopping first, which gives nothing.
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        return std::nullopt;

    // The programs do their work in a second thread.
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL);
    // __WALL also waits for cloned threads. The end of another thread is passed over; the loop
    // ends only when the first one is gone.
    for (pid_t thread = child; thread != child || WIFSTOPPED(status); thread = ::waitpid(-1, &status, __WALL)) {
        if (!WIFSTOPPED(status))
            continue;
        at_each_stop();
        // SIGTRAP and SIGSTOP are taken as stops of the tracing and dropped; other signals are
        // delivered.
        const long signal = WSTOPSIG(status);
        ::ptrace(PTRACE_SYSCALL, thread, nullptr, signal == SIGTRAP || signal == SIGSTOP ? 0 : signal);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : EXIT_FAILURE;
}

} // namespace zolt::chain
