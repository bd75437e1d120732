#pragma once

#include <cstddef>

namespace corvane::bench {

// Heap bytes in use, counted by the program's replacement operator new and delete.
std::size_t HeapInUse();
std::size_t HeapPeak();
void ResetHeapPeak();

} // namespace corvane::bench
