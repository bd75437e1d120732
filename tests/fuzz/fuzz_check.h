#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A property the harness checks: a failure aborts, which the fuzzer reports as a crash and the
// replay test as a failure.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace corvane::fuzz {

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process for the readers that take their file from a folder; removed at
// exit.
const std::string& ScratchFolder();

// Writes bytes to name in the scratch folder, replacing what was there, and removes the
// names given in others.
void PutFile(const std::string& name, const std::string& bytes,
             std::initializer_list<const char*> others = {});

} // namespace corvane::fuzz
