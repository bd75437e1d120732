#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// What a file looked like at one moment: enough to tell later whether anything else has
// written it since.
struct FileIdentity {
    bool exists = false;
    bool readable = false;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0; // modification time, nanoseconds since the epoch
    std::uint64_t digest = 0;    // of the whole content
    bool operator==(const FileIdentity&) const = default;
};

// Looks at the file now (a missing file gives exists == false).
FileIdentity TakeFileIdentity(const std::string& path);

// A fast 64-bit digest for noticing changed content; not a cryptographic hash.
class ContentDigest {
public:
    void add(std::string_view bytes);
    std::uint64_t finish();

private:
    void word(std::uint64_t w);

    std::uint64_t m_state = 0x243F6A8885A308D3ull;
    std::uint64_t m_length = 0;
    unsigned char m_pending[8] = {};
    std::size_t m_pendingSize = 0;
};

// The path with links, "." and ".." resolved; for a file that does not exist yet, its folder
// is resolved and the name kept. A link whose target is missing is followed all the same, so
// that a save through it creates the target instead of replacing the link. A relative path is
// taken from the working directory.
std::string CanonicalAccountPath(const std::string& path);

// Whether two paths name the same file: the same file system object when both exist (hard
// links included), else the same resolved path.
bool SameAccountFile(const std::string& a, const std::string& b);

} // namespace corvane
