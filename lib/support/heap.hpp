// Heap accounting. The library replaces `operator new` and `operator delete`, so the figures cover everything that a
// program holds, standard containers included, and no code has to remember to count.
#pragma once

#include <cstddef>
#include <new>

namespace zolt::support {

struct heap_usage {
    std::size_t held = 0;      ///< bytes in use now, as the heap reports its blocks
    std::size_t peak = 0;      ///< the most that was ever held
    std::size_t requested = 0; ///< the sum of all requests; releases do not lower it
};

heap_usage heap_figures();

/// One heap for all threads, which keeps what is freed: a run is short, and fresh pages cost more than used ones.
void tune_heap_for_batch_run();

/// A request that no heap could hold, as opposed to one that found this heap full.
class oversized_request : public std::bad_alloc {};

} // namespace zolt::support
