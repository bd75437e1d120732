/*
 * Keeps one scratch folder for each process, made on first use and removed at exit, for the
 * harnesses whose readers take a folder. It also writes an input file there, after deleting the
 * other names given, so that the reader sees only the chosen file.
 */
#include "fuzz_check.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace corvane::fuzz {

namespace {

std::string makeFolder() {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string folder = base + "/corvane-fuzz-XXXXXX";
    FUZZ_CHECK(::mkdtemp(folder.data()) != nullptr);
    // mkdtemp fills in the XXXXXX in place. The static copy lets the exit handler, which captures
    // nothing, find the folder.
    static const std::string removeAtExit = folder;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(removeAtExit, ec);
    });
    // The trailing slash lets callers append a name directly.
    return folder + "/";
}

} // namespace

const std::string& ScratchFolder() {
    static const std::string folder = makeFolder();
    return folder;
}

void PutFile(const std::string& name, const std::string& bytes,
             std::initializer_list<const char*> others) {
    for (const char* other : others)
        ::unlink((ScratchFolder() + other).c_str());
    std::ofstream out(ScratchFolder() + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

} // namespace corvane::fuzz
