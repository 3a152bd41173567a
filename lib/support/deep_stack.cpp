/*
 * Runs a function on a thread that exists for the size of its stack, while the caller waits as in
 * a plain call. The job carries the function in and its result or exception out.
 */
#include "lib/support/deep_stack.hpp"

#include "lib/support/heap.hpp"

#include <exception>
#include <pthread.h>

namespace zolt::support {
namespace {

constexpr std::size_t megabyte = 1 << 20;
constexpr std::size_t wanted_stack = 512 * megabyte;
constexpr std::size_t least_stack = 16 * megabyte;

struct job {
    const std::function<int()>& work;
    int result = 0;
    std::exception_ptr failure;
};

// An exception that left a thread's start function would end the program, so it is stored here and
// rethrown on the calling thread.
void* run_job(void* argument) {
    auto& task = *static_cast<job*>(argument);
    try {
        task.result = task.work();
    } catch (...) {
        task.failure = std::current_exception();
    }
    return nullptr;
}

bool run_in_thread(job& task, std::size_t stack_size) {
    pthread_attr_t attributes;
    pthread_t thread;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setstacksize(&attributes, stack_size);
    const bool started = ::pthread_create(&thread, &attributes, run_job, &task) == 0;
    ::pthread_attr_destroy(&attributes);
    // The job lives on the caller's stack, so the thread must end before this returns.
    if (started)
        ::pthread_join(thread, nullptr);
    return started;
}

} // namespace

int run_on_deep_stack(const std::function<int()>& work) {
    tune_heap_for_batch_run();
    job task{work};
    // Under a limit on address space, take what there is.
    for (auto size = wanted_stack; size >= least_stack; size /= 4) {
        if (!run_in_thread(task, size))
            continue;
        if (task.failure)
            std::rethrow_exception(task.failure);
        return task.result;
    }
    return work();
}

} // namespace zolt::support
