#include "model/atomic_file.h"

#include <algorithm>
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
constexpr std::time_t kAbandonedAfterSeconds = 3600;

// This host's name as it can stand in a file name.
std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "host";
    std::string host;
    for (const char* c = name; *c && host.size() < 64; ++c)
        host += (std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' || *c == '_') ? *c : '_';
    return host;
}

// The host and process named in a temporary file's name; pid 0 when it names none (a file of
// an older build).
void parseTempName(std::string_view rest, std::string_view& host, pid_t& pid) {
    host = {};
    pid = 0;
    std::size_t last = rest.rfind('-');
    if (last == std::string_view::npos || last == 0)
        return;
    std::size_t before = rest.rfind('-', last - 1);
    if (before == std::string_view::npos)
        return;
    std::string_view digits = rest.substr(before + 1, last - before - 1);
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    host = rest.substr(0, before);
    pid = static_cast<pid_t>(std::stol(std::string(digits)));
}

bool processGone(pid_t pid) {
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string resolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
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

int RemoveAbandonedSaves(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    const std::string host = hostName();
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* item = ::readdir(dir)) {
        std::string_view name(item->d_name);
        if (!name.starts_with(kTempPrefix))
            continue;
        int fd = ::openat(dirFd, item->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // A running save holds the lock until its file is renamed; a killed one held it no
        // longer than its process lived.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::string_view itsHost;
            pid_t pid = 0;
            parseTempName(name.substr(kTempPrefix.size()), itsHost, pid);
            const bool gone = itsHost == host && processGone(pid);
            const bool stale = now - info.st_mtime > kAbandonedAfterSeconds;
            struct stat still {};
            // Only the very file that was checked, in case the name was reused meanwhile.
            if ((gone || stale) &&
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
    return RemoveAbandonedSaves(folderOf(resolvedPath(path)));
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty())
        return false;
    const std::string target = resolvedPath(path);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A file the user may not write stays as it is, as it would for a plain overwrite (the
    // rename alone would not ask).
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return false;
    mode_t mode = exists ? (old.st_mode & 07777) : defaultMode();

    std::string folder = folderOf(target);
    RemoveAbandonedSaves(folder);
    std::string temp = folder + "/" + SaveTemporaryStem(::getpid()) + "XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // Held until the file is renamed or removed: it tells other copies that this save runs.
    ::flock(fd, LOCK_EX | LOCK_NB);
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (ok)
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    ok = (::close(fd) == 0) && ok;
    if (!ok)
        return false;
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace corvane
