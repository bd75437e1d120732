/*
 * Serves large requests with anonymous mappings that are aligned to kLargeBlock and advised for
 * huge pages, and serves small requests from operator new. The byte count chooses the path on both
 * sides, so FreeLarge must receive the count AllocateLarge received. g_mapped sums the mapped
 * sizes, and g_peak keeps the highest sum since the last reset.
 */
#include "model/large_memory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <sys/mman.h>

namespace corvane {

namespace {

std::atomic<std::size_t> g_mapped{0};
std::atomic<std::size_t> g_peak{0};

// kLargeBlock is a power of two, so adding block minus one and masking rounds up; for example, 3
// MiB becomes 4 MiB.
std::size_t roundUp(std::size_t bytes) {
    return (bytes + kLargeBlock - 1) & ~(kLargeBlock - 1);
}

} // namespace

void* AllocateLarge(std::size_t bytes) {
    if (bytes < kLargeThreshold) {
        void* memory = ::operator new(bytes ? bytes : 1);
        return memory;
    }
    const std::size_t size = roundUp(bytes);
    // Refuses requests where rounding up, or adding the spare block, wrapped past the top of
    // size_t.
    if (size < bytes || size + kLargeBlock < size)
        throw std::bad_alloc();
    // Map one block more than needed and give back the ends, so that the rest starts on a huge
    // page boundary.
    void* mapped = ::mmap(nullptr, size + kLargeBlock, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargeBlock - 1) & ~std::uintptr_t{kLargeBlock - 1};
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    // The part past the aligned range is returned as well; when the mapping already starts
    // aligned, nothing is cut in front and a whole block is cut here.
    if (const std::uintptr_t tail = start + size + kLargeBlock - (aligned + size); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(memory, size, MADV_HUGEPAGE); // advice only: small pages work as well
#endif
    const std::size_t now = g_mapped += size;
    std::size_t peak = g_peak.load();
    // A failed compare_exchange_weak reloads peak, so the loop ends once the peak is at least now,
    // whichever thread raised it.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return memory;
}

void FreeLarge(void* memory, std::size_t bytes) noexcept {
    if (!memory)
        return;
    if (bytes < kLargeThreshold) {
        ::operator delete(memory);
        return;
    }
    const std::size_t size = roundUp(bytes);
    ::munmap(memory, size);
    g_mapped -= size;
}

std::size_t LargeBytesMapped() {
    return g_mapped.load();
}

std::size_t LargeBytesPeak() {
    return g_peak.load();
}

void ResetLargeBytesPeak() {
    g_peak = g_mapped.load();
}

} // namespace corvane
