/*
 * Replaces the global operator new and delete so that each allocation adds the block's usable size
 * to a running total and each free subtracts it. The peak only rises through the compare-exchange
 * loop, except that ResetHeapPeak sets it to the current total, so HeapPeak minus a HeapInUse read
 * just before the reset is what one measured stretch added.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};

void* counted(std::size_t size) {
    // A zero-byte request is rounded up to 1 so that a null result from malloc can only mean
    // failure.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    // The usable size is counted rather than the requested size because the unsized delete forms
    // never learn the size, and both sides must add and subtract the same amount.
    std::size_t now = g_inUse += malloc_usable_size(p);
    std::size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void uncounted(void* p) {
    if (!p)
        return;
    g_inUse -= malloc_usable_size(p);
    std::free(p);
}
} // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    uncounted(p);
}

namespace corvane::bench {
std::size_t HeapInUse() {
    return g_inUse.load();
}
std::size_t HeapPeak() {
    return g_peak.load();
}
void ResetHeapPeak() {
    g_peak.store(g_inUse.load());
}
} // namespace corvane::bench
