#include "model/atomic_file.h"

#include "model/file_identity.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

mode_t defaultMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

constexpr std::string_view kTempPrefix = ".corvane-save-";
constexpr std::size_t kHostMax = 64;
constexpr std::size_t kRandomPart = 6; // the XXXXXX that mkostemp fills
constexpr std::time_t kAbandonedAfterSeconds = 3600;

bool hostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
}

bool alnum(std::string_view text) {
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// This host's name as it can stand in a file name.
std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "host";
    std::string host;
    for (const char* c = name; *c && host.size() < kHostMax; ++c)
        host += hostChar(*c) ? *c : '_';
    return host;
}

// Whether the process may still run: any answer but "no such process" counts as running.
bool processAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<SaveTemporaryName> ParseSaveTemporaryName(std::string_view name) {
    if (!name.starts_with(kTempPrefix) || name.size() < kTempPrefix.size() + kRandomPart)
        return std::nullopt;
    std::string_view rest = name.substr(kTempPrefix.size());
    const std::string_view random = rest.substr(rest.size() - kRandomPart);
    if (!alnum(random))
        return std::nullopt;
    rest.remove_suffix(kRandomPart);
    // An older build named its files ".corvane-save-XXXXXX".
    if (rest.empty())
        return SaveTemporaryName{};
    // "<host>-<pid>-": the host has no "-" (hostName replaces it), the pid no leading zero.
    if (rest.back() != '-')
        return std::nullopt;
    rest.remove_suffix(1);
    const std::size_t dash = rest.rfind('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = rest.substr(0, dash);
    const std::string_view digits = rest.substr(dash + 1);
    if (host.empty() || host.size() > kHostMax)
        return std::nullopt;
    for (char c : host)
        if (!hostChar(c))
            return std::nullopt;
    if (digits.empty() || digits.size() > 10 || digits[0] == '0')
        return std::nullopt;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        pid = pid * 10 + (c - '0'); // at most ten digits: no overflow
    }
    if (pid > INT_MAX)
        return std::nullopt;
    return SaveTemporaryName{std::string(host), pid};
}

int RemoveAbandonedSaves(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    const std::string host = hostName();
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* item = ::readdir(dir)) {
        const std::optional<SaveTemporaryName> parsed = ParseSaveTemporaryName(item->d_name);
        if (!parsed)
            continue;
        // A process of this host that still runs may be writing it, whatever its age.
        const bool ours = parsed->pid > 0 && parsed->host == host;
        if (ours && processAlive(static_cast<pid_t>(parsed->pid)))
            continue;
        int fd = ::openat(dirFd, item->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // A running save holds the lock until its file is renamed; a killed one held it no
        // longer than its process lived.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const bool stale = now - info.st_mtime > kAbandonedAfterSeconds;
            struct stat still {};
            // Only the very file that was checked, in case the name was reused meanwhile.
            if ((ours || stale) &&
                ::fstatat(dirFd, item->d_name, &still, AT_SYMLINK_NOFOLLOW) == 0 &&
                still.st_ino == info.st_ino && still.st_dev == info.st_dev &&
                ::unlinkat(dirFd, item->d_name, 0) == 0)
                ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

std::string SaveTemporaryStem(long pid) {
    return std::string(kTempPrefix) + hostName() + "-" + std::to_string(pid) + "-";
}

int RemoveAbandonedSavesBeside(const std::string& path) {
    return RemoveAbandonedSaves(folderOf(CanonicalAccountPath(path)));
}

FileAttributes AttributesOf(const std::string& path) {
    FileAttributes attributes;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return attributes;
    attributes.known = true;
    attributes.mode = st.st_mode & 07777;
    attributes.uid = st.st_uid;
    attributes.gid = st.st_gid;
    return attributes;
}

AtomicSave WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const FileAttributes& absent) {
    return WriteFileAtomically(path, bytes, absent, BeforeReplace());
}

AtomicSave WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const FileAttributes& absent, const BeforeReplace& beforeReplace) {
    AtomicSave result;
    if (path.empty())
        return result;
    const std::string target = CanonicalAccountPath(path);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // Renaming over a device or a pipe would put a file in its place.
    if (exists && !S_ISREG(old.st_mode))
        return result;
    // A file the user may not write stays as it is, as it would for a plain overwrite (the
    // rename alone would not ask).
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return result;
    result.wanted = exists ? AttributesOf(target) : absent;

    std::string folder = folderOf(target);
    RemoveAbandonedSaves(folder);
    std::string temp = folder + "/" + SaveTemporaryStem(::getpid()) + "XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return result;
    // Held while the file is written: it tells other copies that this save runs (after that,
    // until the rename, the process in its name does).
    ::flock(fd, LOCK_EX | LOCK_NB);
    bool ok = WriteAll(fd, bytes);
    struct stat made {};
    ok = ok && ::fstat(fd, &made) == 0;
    result.uid = made.st_uid;
    result.gid = made.st_gid;
    if (ok && result.wanted.known &&
        (made.st_uid != result.wanted.uid || made.st_gid != result.wanted.gid)) {
        // Best effort: the owner can be kept only by root, the group by a member of it.
        if (::fchown(fd, result.wanted.uid, result.wanted.gid) != 0)
            ::fchown(fd, static_cast<uid_t>(-1), result.wanted.gid);
        ok = ::fstat(fd, &made) == 0;
        result.uid = made.st_uid;
        result.gid = made.st_gid;
        result.ownerKept = made.st_uid == result.wanted.uid && made.st_gid == result.wanted.gid;
    }
    // After the owner (a change of owner clears the set-id bits); those are not handed to an
    // owner or group the file did not have.
    const mode_t mode = result.ownerKept ? result.wanted.mode : (result.wanted.mode & 01777);
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // Closed before the rename: a close that fails (a network file system may report a lost
    // write only there) fails the save while the old file is still in place. After the rename
    // nothing is left that could fail, so what is reported is what happened.
    ok = (::close(fd) == 0) && ok;
    if (ok && exists && beforeReplace)
        beforeReplace(target);
    if (ok)
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return result;
    }
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    result.written = true;
    return result;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    FileAttributes absent;
    absent.mode = defaultMode();
    return WriteFileAtomically(path, bytes, absent).written;
}

} // namespace corvane
