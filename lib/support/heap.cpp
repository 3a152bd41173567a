/*
 * Every form of new below funnels into `allocate` or `try_allocate`, and every delete into
 * `release`, so one shared `usage` account sees both ends of a block's life. Blocks are measured
 * by what malloc really gave, at birth and at death alike, which is what brings `held` back down
 * by the amount it rose.
 */
#include "lib/support/heap.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <malloc.h>

namespace zolt::support {
namespace {

// The heap belongs to the process, so its account does too. Only one thread of a program ever works at a time.
heap_usage usage; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Sizes from 2^47 bytes up (2^31 with 32-bit pointers) are refused without asking malloc; a
// negative count turned into a size lands here.
constexpr std::size_t address_space = std::size_t{1} << (sizeof(void*) == 8 ? 47 : 31);

void* try_allocate(std::size_t size) noexcept {
    // malloc may answer a request for 0 bytes with null, which would pass for a full heap, so at
    // least 1 is asked for.
    void* block = size < address_space ? std::malloc(std::max<std::size_t>(size, 1)) : nullptr;
    if (block) {
        usage.requested += size;
        usage.held += ::malloc_usable_size(block);
        usage.peak = std::max(usage.peak, usage.held);
    }
    return block;
}

void* allocate(std::size_t size) {
    if (void* block = try_allocate(size))
        return block;
    if (size >= address_space)
        throw oversized_request();
    throw std::bad_alloc();
}

void release(void* block) noexcept {
    // Measured before the free, while the block still exists; null counts as 0 bytes.
    usage.held -= ::malloc_usable_size(block);
    std::free(block);
}

} // namespace

heap_usage heap_figures() {
    return usage;
}

void tune_heap_for_batch_run() {
    // 32 MiB: smaller blocks come from the pool instead of mappings of their own, which would go
    // back to the system when freed.
    constexpr int largest_pooled_block = 32 << 20;
    ::mallopt(M_ARENA_MAX, 1);
    ::mallopt(M_MMAP_THRESHOLD, largest_pooled_block);
    ::mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

} // namespace zolt::support

void* operator new(std::size_t size) {
    return zolt::support::allocate(size);
}
void* operator new[](std::size_t size) {
    return zolt::support::allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return zolt::support::try_allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return zolt::support::try_allocate(size);
}
void operator delete(void* block) noexcept {
    zolt::support::release(block);
}
void operator delete[](void* block) noexcept {
    zolt::support::release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    zolt::support::release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    zolt::support::release(block);
}
