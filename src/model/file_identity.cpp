#include "model/file_identity.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t Rotate(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}

std::uint64_t Finalise(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

std::uint64_t LoadWord(const unsigned char* p) {
    std::uint64_t w = 0;
    for (int i = 7; i >= 0; --i)
        w = (w << 8) | p[i];
    return w;
}

} // namespace

void ContentDigest::word(std::uint64_t w) {
    m_state = Rotate(m_state ^ (w * kMultiplier), 29) * 0xBF58476D1CE4E5B9ull;
}

void ContentDigest::add(std::string_view bytes) {
    m_length += bytes.size();
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    if (m_pendingSize > 0) {
        // Fill the word begun by the last call first.
        const std::size_t take = std::min(n, sizeof m_pending - m_pendingSize);
        std::memcpy(m_pending + m_pendingSize, p, take);
        m_pendingSize += take;
        p += take;
        n -= take;
        if (m_pendingSize < sizeof m_pending)
            return;
        word(LoadWord(m_pending));
        m_pendingSize = 0;
    }
    for (; n >= 8; n -= 8, p += 8)
        word(LoadWord(p));
    std::memcpy(m_pending, p, n); // fewer than 8 left, and nothing pending
    m_pendingSize = n;
}

std::uint64_t ContentDigest::finish() {
    std::uint64_t tail = 0;
    for (std::size_t i = m_pendingSize; i > 0; --i)
        tail = (tail << 8) | m_pending[i - 1];
    word(tail ^ (static_cast<std::uint64_t>(m_pendingSize) << 56));
    return Finalise(m_state ^ Finalise(m_length));
}

FileIdentity TakeFileIdentity(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return id;
    id.exists = true;
    id.size = static_cast<std::int64_t>(st.st_size);
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (!S_ISREG(st.st_mode))
        return id;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return id;
    ContentDigest digest;
    static constexpr std::size_t kChunk = 1 << 20;
    std::string buffer(kChunk, '\0');
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), kChunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        digest.add(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    ::close(fd);
    id.readable = ok;
    id.digest = ok ? digest.finish() : 0;
    return id;
}

namespace {

// The last link of a chain whose target does not exist, followed to that target's path: a
// synced folder may lack the target for a moment, and the link must still name it. Gives the
// path unchanged when it is no link (or a loop of links).
std::string FollowDanglingLinks(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return path;
        std::string next(target, static_cast<std::size_t>(n));
        if (next.front() != '/') {
            const std::size_t slash = path.rfind('/');
            next = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + next;
        }
        path = std::move(next);
    }
    return path;
}

} // namespace

std::string CanonicalAccountPath(const std::string& path) {
    if (path.empty())
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    // Not there yet: resolve the folder and keep the name.
    const std::string target = FollowDanglingLinks(path);
    std::string folder = ".";
    std::string name = target;
    if (std::size_t slash = target.rfind('/'); slash != std::string::npos) {
        folder = slash == 0 ? "/" : target.substr(0, slash);
        name = target.substr(slash + 1);
    }
    if (name.empty() || name == "." || name == "..")
        return path;
    if (::realpath(folder.c_str(), resolved)) {
        std::string full = resolved;
        if (full.empty() || full.back() != '/')
            full += '/';
        return full + name;
    }
    // A link's target in a folder that is not there: that target, so that nothing is ever
    // written in the link's place.
    return target;
}

bool SameAccountFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    struct stat sa {
    }, sb{};
    const bool ea = ::stat(a.c_str(), &sa) == 0;
    const bool eb = ::stat(b.c_str(), &sb) == 0;
    if (ea && eb)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ea != eb)
        return false;
    return CanonicalAccountPath(a) == CanonicalAccountPath(b);
}

} // namespace corvane
