// A run stopped while it replaces the source. The old source goes to the backup and the new one over the source by two
// renames; a stop between them would leave an overwritten backup and an unchanged source, so that the backup before
// it were lost for nothing. Timing cannot show that no stop comes between, so the test traces the run: it holds the
// thread that renamed the backup at its very next system call, sends SIGHUP there, and watches whether the thread that
// takes the signal waits for the held one or goes on to end the run.
#include "tests/support/workspace.hpp"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zolt::backannot {
namespace {

const std::string floating = "CHIP a ZOLT510\r\nPIN ? A\r\nNODE 4 B\r\n";
const std::string placed = "CHIP a ZOLT510\r\nPIN 2 A \r\nNODE 5 B \r\n";

std::string contents(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

constexpr int untraceable = 126;                 // the status of a child that may not be traced
constexpr int at_a_system_call = SIGTRAP | 0x80; // how a traced thread stops there, under PTRACE_O_TRACESYSGOOD

struct traced_stop {
    bool traced = false;
    bool held = false;        ///< the thread that renamed the backup was held at its next system call
    bool stop_waited = false; ///< the stop then waited for it, rather than ending the run
    int signal = 0;           ///< that ended the run; 0 when it ended by itself
    int status = 0;           ///< with which it ended by itself
};

/// Runs `zoltbak a` under a tracer, holds it as this file's heading says, and lets it go again once the stop shows
/// what it does: it ends the run, or its next system call is a wait for the lock that the held thread keeps.
traced_stop stop_right_after_the_backup() {
    const auto executable = test::build_directory() + "/bin/zoltbak";
    const pid_t child = ::fork();
    if (child == 0) {
        const int nowhere = ::open("/dev/null", O_RDWR);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::dup2(nowhere, stream);
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(untraceable);
        ::execl(executable.c_str(), "zoltbak", "a", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    traced_stop seen;
    int status = 0;
    const bool at_the_exec = ::waitpid(child, &status, 0) == child && WIFSTOPPED(status);
    seen.traced = !WIFEXITED(status) || WEXITSTATUS(status) != untraceable;
    if (!at_the_exec)
        return seen;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);

    enum class phase { before_the_backup, after_the_backup, holding, free } now = phase::before_the_backup;
    pid_t renamer = 0;
    for (;;) {
        const pid_t thread = ::waitpid(-1, &status, __WALL);
        if (thread < 0)
            return seen;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (thread == child) {
                seen.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                seen.status = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
                return seen;
            }
            continue;
        }
        const int stopped_by = WSTOPSIG(status);
        int passed_on = 0; // the signal that the thread takes when it goes on
        if (stopped_by == at_a_system_call) {
            __ptrace_syscall_info call{};
            ::ptrace(PTRACE_GET_SYSCALL_INFO, thread, sizeof call, &call);
            if (now == phase::before_the_backup && call.op == PTRACE_SYSCALL_INFO_EXIT &&
                contents("a.bak") == floating) {
                renamer = thread;
                now = phase::after_the_backup;
            } else if (now == phase::after_the_backup && thread == renamer) {
                seen.held = true;
                now = phase::holding;
                ::kill(child, SIGHUP);
                continue; // the renamer stays where it is
            } else if (now == phase::holding && call.op == PTRACE_SYSCALL_INFO_ENTRY && call.entry.nr == SYS_futex) {
                seen.stop_waited = true;
                now = phase::free;
                ::ptrace(PTRACE_CONT, renamer, nullptr, nullptr);
            }
        } else if (stopped_by != SIGSTOP && stopped_by != SIGTRAP) { // a new thread starts with SIGSTOP
            passed_on = stopped_by;
        }
        ::ptrace(now == phase::free ? PTRACE_CONT : PTRACE_SYSCALL, thread, nullptr, passed_on);
    }
}

TEST(stopped_run, a_stop_after_the_backup_waits_for_the_source) {
    const test::workspace folder;
    folder.write("a.zbs", floating);
    folder.write("a.plc", "PIN 2 A\nNODE 5 B\n");
    folder.write("a.bak", "the backup of an earlier run");

    const auto seen = stop_right_after_the_backup();
    if (!seen.traced)
        GTEST_SKIP() << "this machine lets no process trace another";
    ASSERT_TRUE(seen.held) << "the run never renamed the backup";
    EXPECT_TRUE(seen.stop_waited);
    // Once both files are in place, the stop either finds the run still winding up and ends it by the signal, or
    // finds that it knows its status and lets it end with that: the files are the same either way.
    EXPECT_THAT(seen.signal, testing::AnyOf(SIGHUP, 0));
    EXPECT_EQ(seen.status, 0);
    EXPECT_EQ(folder.read("a.zbs"), placed);
    EXPECT_EQ(folder.read("a.bak"), floating);
    EXPECT_THAT(folder.listing(), testing::ElementsAre("a.bak", "a.plc", "a.zbs"));
}

} // namespace
} // namespace zolt::backannot
