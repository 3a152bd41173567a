// A run stopped by Ctrl-C, Ctrl-\, SIGTERM, SIGHUP or any other signal that would end it. It deletes its temporaries,
// leaves what the program says a stopped run leaves, and then dies of the same signal, so that a shell or make sees the
// interruption. Each result is then the old file or the whole new one, since a stop waits for a result that is being
// put in place.
//
// Once the run is over, a stop changes nothing: the results are whole, and calling the run stopped would have them
// deleted or redone. It then ends the process at once with the run's own status, also when the run still waits to
// write its last messages to a pipe that nobody reads.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::files {

/// The signals whose default action ends the process, with or without a core dump, and that a program may catch:
/// those that others send to end it, such as SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGALRM, SIGXCPU, SIGUSR1 and the
/// real-time signals. Left out are SIGKILL and SIGSTOP, which nobody can catch; SIGSEGV, SIGBUS, SIGFPE, SIGILL,
/// SIGTRAP and SIGSYS, which the system sends to the thread whose own instruction failed, so that nothing it holds can
/// be trusted, and which may not be held off; and SIGPIPE and SIGXFSZ, which a program ignores so that the write that
/// would raise them fails and is reported as a write that failed.
std::vector<int> ending_signals();

/// From here on each of the `ending_signals` stops the run, unless it was ignored when the program started (as `nohup`
/// leaves SIGHUP, and a shell SIGINT and SIGQUIT for a job in the background). Call it first in `main`, before any
/// other thread exists, since every thread must hold the signals off for the one that takes them.
void take_stop_signals();

/// The run has done its work and knows how it ends: from here on a stop calls `ending` in place of the stop actions,
/// and `ending` must end the process, with the run's status. A stop that comes between the end of the run's last
/// `stop_hook` and this call waits for it, since the run is then over but for its status.
void end_stops(std::function<void()> ending);

/// Writes `line` to standard error if it can take it now, and else drops it: a stop must not wait for a pipe as full as
/// standard output may be.
void say_without_waiting(std::string_view line);

/// What a stop must leave, for as long as the object lives. `leave` runs on another thread than the run's, so it may
/// use only what it holds itself: copies of the names it works on, not the run's own state. A hook lives until the
/// run has left what it leaves: once the last one has ended, a stop waits for `end_stops`.
class stop_hook {
public:
    explicit stop_hook(std::function<void()> leave);
    stop_hook(const stop_hook&) = delete;
    stop_hook& operator=(const stop_hook&) = delete;
    ~stop_hook();

private:
    std::function<void()> leave_;
};

/// Holds a stop off for as long as it lives, and lists the temporaries that a stop deletes. A result is put in place
/// under one, so that a stop never comes between the rename and the list.
class stop_shelter {
public:
    stop_shelter();

    void add_temporary(const std::string& path);
    void drop_temporary(const std::string& path);

private:
    std::unique_lock<std::recursive_mutex> hold_;
};

} // namespace zolt::files
