// Why a thread, and not a signal handler: a handler may do only what is safe in the middle of any instruction of the
// run, which rules out deleting a list of names, writing ERROR into a tree or taking a lock. So the stop signals are
// held off in every thread, and one thread of their own waits for them with sigwait. A stop is then ordinary code on
// that thread. All that it shares with the run is the registry below, under one lock; the rename of a result takes the
// same lock, so that a stop waits for a result that is being put in place, and it keeps the lock until the process is
// gone, so that nothing is put in place after it.
#include "lib/files/stopped_run.hpp"

#include <csignal>
#include <cstdlib>
#include <new>
#include <pthread.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace zolt::files {
namespace {

// Sets, so that an empty registry holds no memory: zoltpro counts what is left allocated at its end.
struct stop_registry {
    std::recursive_mutex lock; // a hook's own results are put in place on the stopping thread
    std::set<std::string> temporaries;
    std::set<const std::function<void()>*> hooks;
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
    shared.lock.lock(); // never given back
    for (const auto& temporary : std::set(shared.temporaries))
        ::unlink(temporary.c_str());
    for (const auto* leave : std::set(shared.hooks)) {
        try {
            (*leave)();
        } catch (...) { // NOLINT(bugprone-empty-catch): what one hook could not leave, the others still can
        }
    }
    die_of(signal);
}

} // namespace

void take_stop_signals() {
    sigset_t taken;
    sigemptyset(&taken);
    bool any = false;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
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

void end_stops() {
    registry().lock.lock(); // never given back
}

stop_hook::stop_hook(std::function<void()> leave) : leave_(std::move(leave)) {
    const std::lock_guard hold(registry().lock);
    registry().hooks.insert(&leave_);
}

stop_hook::~stop_hook() {
    const std::lock_guard hold(registry().lock);
    registry().hooks.erase(&leave_);
}

stop_shelter::stop_shelter() : hold_(registry().lock) {}

void stop_shelter::add_temporary(const std::string& path) {
    registry().temporaries.insert(path);
}

void stop_shelter::drop_temporary(const std::string& path) {
    registry().temporaries.erase(path);
}

} // namespace zolt::files
