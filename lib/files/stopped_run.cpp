// Why a thread, and not a signal handler: a handler may do only what is safe in the middle of any instruction of the
// run, which rules out deleting a list of names, writing ERROR into a tree or taking a lock. So the stop signals are
// held off in every thread, and one thread of their own waits for them with sigwait. A stop is then ordinary code on
// that thread. All that it shares with the run is the registry below, under one lock; the rename of a result takes the
// same lock, so that a stop waits for a result that is being put in place, and it keeps the lock until the process is
// gone, so that nothing is put in place after it.
//
// The stop hooks go before the run's status is known: the driver that arms one ends before the program's `main` has
// its status. A stop in between finds no hook, and dying of the signal would then leave the run's whole results
// where its manual says that a stopped run leaves none. So a stop that finds that the last hook has ended waits for
// the status instead.
#include "lib/files/stopped_run.hpp"

#include "lib/files/output.hpp"

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace zolt::files {
namespace {

// Sets, and nothing else that allocates, so that an empty registry holds no memory: zoltpro counts what is left
// allocated at its end.
struct stop_registry {
    std::recursive_mutex lock; // a hook's own results are put in place on the stopping thread
    std::set<std::string> temporaries;
    std::set<const std::function<void()>*> hooks;
    bool hooks_ended = false; ///< a hook was armed, and none is left
    // Apart from the lock, which a run that is winding up may still need while a stop waits for its status.
    std::mutex ending_lock;
    std::condition_variable over;
    std::function<void()> ending; ///< set once the run is over
};

stop_registry& registry() {
    // Signals are the process's, so what answers them is too. It is never destroyed, since a stop may come while the
    // statics of a finished run are torn down.
    alignas(stop_registry) static unsigned char storage[sizeof(stop_registry)];
    static auto* const shared = new (storage) stop_registry;
    return *shared;
}

[[noreturn]] void die_of(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal); // not reached: the default action of these signals ends the process
}

[[noreturn]] void stop(int signal) {
    auto& shared = registry();
    shared.lock.lock(); // never given back, but while a stop waits for the status
    if (shared.hooks_ended && shared.hooks.empty()) {
        shared.lock.unlock();
        std::unique_lock waiting(shared.ending_lock);
        shared.over.wait(waiting, [&] { return static_cast<bool>(shared.ending); });
        waiting.unlock();
        shared.lock.lock();
    }
    for (const auto& temporary : std::set(shared.temporaries))
        ::unlink(temporary.c_str());
    if (const std::lock_guard ended(shared.ending_lock); shared.ending) {
        shared.ending();
        std::_Exit(EXIT_FAILURE); // not reached: the ending ends the process
    }
    for (const auto* leave : std::set(shared.hooks)) {
        try {
            (*leave)();
        } catch (...) { // NOLINT(bugprone-empty-catch): what one hook could not leave, the others still can
        }
    }
    die_of(signal);
}

} // namespace

std::vector<int> ending_signals() {
    std::vector<int> ending{SIGHUP,  SIGINT,  SIGQUIT,   SIGABRT, SIGUSR1, SIGUSR2, SIGALRM,
                            SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR};
#ifdef SIGSTKFLT
    ending.push_back(SIGSTKFLT);
#endif
    for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time)
        ending.push_back(real_time);
    return ending;
}

void take_stop_signals() {
    sigset_t taken;
    sigemptyset(&taken);
    bool any = false;
    for (const int signal : ending_signals()) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaddset(&taken, signal);
            any = true;
        }
    }
    if (!any || ::pthread_sigmask(SIG_BLOCK, &taken, nullptr) != 0)
        return;
    registry();
    std::thread([taken] {
        int signal = 0;
        while (::sigwait(&taken, &signal) != 0) {
        }
        stop(signal);
    }).detach();
}

void say_without_waiting(std::string_view line) {
    pollfd error{STDERR_FILENO, POLLOUT, 0};
    if (::poll(&error, 1, 0) == 1 && (error.revents & POLLOUT) != 0)
        write_all(STDERR_FILENO, line);
}

void end_stops(std::function<void()> ending) {
    auto& shared = registry();
    {
        const std::lock_guard hold(shared.ending_lock);
        shared.ending = std::move(ending);
    }
    shared.over.notify_all();
}

stop_hook::stop_hook(std::function<void()> leave) : leave_(std::move(leave)) {
    const std::lock_guard hold(registry().lock);
    registry().hooks.insert(&leave_);
}

stop_hook::~stop_hook() {
    const std::lock_guard hold(registry().lock);
    registry().hooks.erase(&leave_);
    registry().hooks_ended = registry().hooks.empty();
}

stop_shelter::stop_shelter() : hold_(registry().lock) {}

void stop_shelter::add_temporary(const std::string& path) {
    registry().temporaries.insert(path);
}

void stop_shelter::drop_temporary(const std::string& path) {
    registry().temporaries.erase(path);
}

} // namespace zolt::files
