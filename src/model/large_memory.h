#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace corvane {

// Memory for the few big arrays of a large account (the list's nodes, the file's bytes, a
// sort's keys). A request of half a kLargeBlock or more is mapped on its own, aligned to and
// rounded up to kLargeBlock, and the kernel is asked to back it with huge pages: first
// touching 100 MB of small pages costs a few hundred milliseconds of page faults on some
// machines, huge pages a few. Smaller requests come from the heap as usual. Throws
// std::bad_alloc when there is no memory.
inline constexpr std::size_t kLargeBlock = std::size_t{2} << 20;
inline constexpr std::size_t kLargeThreshold = kLargeBlock / 2;

void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* memory, std::size_t bytes) noexcept;

// Bytes held through AllocateLarge that the heap does not see, and the most held at once
// since the last reset; for measuring memory beside the heap's own counts.
std::size_t LargeBytesMapped();
std::size_t LargeBytesPeak();
void ResetLargeBytesPeak();

// A fixed-size array of trivially copyable items left uninitialised (the caller writes each
// before reading it), taken through AllocateLarge.
template <typename T> class LargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    LargeArray() = default;
    explicit LargeArray(std::size_t n)
        : m_data(n ? static_cast<T*>(AllocateLarge(n * sizeof(T))) : nullptr), m_size(n) {}
    ~LargeArray() { FreeLarge(m_data, m_size * sizeof(T)); }
    LargeArray(LargeArray&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}
    LargeArray& operator=(LargeArray&& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        return *this;
    }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }

private:
    T* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace corvane
