#include "model/account_lock.h"

#include "model/atomic_file.h"
#include "model/file_identity.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <utility>

namespace corvane {

namespace {

constexpr std::size_t kLockFileMax = 4096;
constexpr std::size_t kFieldMax = 255;
constexpr int kAttempts = 8;
// A lock file that cannot be understood is taken for one being written this long.
constexpr std::time_t kYoungSeconds = 5;

void Pause() {
    timespec t{0, 60 * 1000 * 1000};
    ::nanosleep(&t, nullptr);
}

// Printable characters only, at most kFieldMax of them.
std::string Clean(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, kFieldMax)) {
        auto b = static_cast<unsigned char>(c);
        out += (b < 0x20 || b == 0x7F) ? '?' : c;
    }
    return out;
}

std::string ReadSmall(int fd) {
    std::string text;
    char buffer[512];
    while (text.size() < kLockFileMax) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text.substr(0, kLockFileMax);
}

std::string ReadSmall(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat st {};
    std::string text = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ReadSmall(fd) : "";
    ::close(fd);
    return text;
}

LockHolder Parse(std::string_view text) {
    LockHolder holder;
    bool pidSeen = false;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::size_t eq = line.find('=');
        if (line.empty() || line.front() == '#' || eq == std::string_view::npos)
            continue;
        std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        if (key == "host") {
            holder.host = Clean(value);
        } else if (key == "user") {
            holder.user = Clean(value);
        } else if (key == "started") {
            holder.started = Clean(value);
        } else if (key == "pid") {
            long pid = 0;
            bool digits = !value.empty() && value.size() <= 10;
            for (char c : value) {
                if (c < '0' || c > '9') {
                    digits = false;
                    break;
                }
                pid = pid * 10 + (c - '0');
            }
            if (digits && pid > 0 && pid <= INT_MAX) {
                holder.pid = pid;
                pidSeen = true;
            }
        }
    }
    holder.known = pidSeen && !holder.host.empty();
    return holder;
}

// The start time of a process in clock ticks since boot, from /proc; empty when unknown.
std::string StartTimeOf(long pid) {
    std::string stat = ReadSmall("/proc/" + std::to_string(pid) + "/stat");
    std::size_t paren = stat.rfind(')');
    if (paren == std::string::npos)
        return {};
    // Fields after the command name start with the state (field 3); the start time is 22.
    std::size_t pos = paren + 1;
    for (int field = 3; field <= 22; ++field) {
        while (pos < stat.size() && stat[pos] == ' ')
            ++pos;
        std::size_t end = stat.find(' ', pos);
        if (end == std::string::npos)
            end = stat.size();
        if (field == 22)
            return stat.substr(pos, end - pos);
        pos = end;
    }
    return {};
}

std::string ThisUser() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(static_cast<std::size_t>(size > 0 ? size : 16384), '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return Clean(found->pw_name);
    return "uid " + std::to_string(::geteuid());
}

enum class Create { Created, Exists, Error };

// Makes the lock file with its whole content in one step: the content goes to a temporary
// file that is then hard-linked to the lock's name, which fails when that name exists. Where
// the file system has no hard links, an exclusive create does the same (the content follows).
Create CreateExclusive(const std::string& lockPath, const std::string& content) {
    std::string temp = lockPath + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd >= 0) {
        bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok && ::link(temp.c_str(), lockPath.c_str()) == 0) {
            ::unlink(temp.c_str());
            return Create::Created;
        }
        const int error = errno;
        ::unlink(temp.c_str());
        if (ok && error == EEXIST)
            return Create::Exists;
    }
    fd = ::open(lockPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? Create::Exists : Create::Error;
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(lockPath.c_str());
        return Create::Error;
    }
    return Create::Created;
}

bool SameInode(int fd, const std::string& path) {
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool Young(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && std::time(nullptr) - st.st_mtime < kYoungSeconds;
}

} // namespace

std::string AccountLock::ThisHost() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return Clean(name);
}

std::string AccountLock::ContentForThisProcess() {
    const long pid = static_cast<long>(::getpid());
    std::string text = "# Corvane has this account open; the file goes when it is closed.\n";
    text += "host=" + ThisHost() + "\n";
    text += "pid=" + std::to_string(pid) + "\n";
    text += "user=" + ThisUser() + "\n";
    if (std::string started = StartTimeOf(pid); !started.empty())
        text += "started=" + started + "\n";
    return text;
}

std::string AccountLock::LockPathFor(const std::string& accountPath) {
    const std::string canonical = CanonicalAccountPath(accountPath);
    const std::size_t slash = canonical.rfind('/');
    if (slash == std::string::npos)
        return "." + canonical + ".lock";
    return canonical.substr(0, slash + 1) + "." + canonical.substr(slash + 1) + ".lock";
}

LockHolder AccountLock::ReadHolder(const std::string& lockPath) {
    return Parse(ReadSmall(lockPath));
}

bool AccountLock::HolderAlive(const LockHolder& holder) {
    if (!holder.known || holder.host != ThisHost())
        return true;
    if (holder.pid == static_cast<long>(::getpid()))
        return true;
    if (::kill(static_cast<pid_t>(holder.pid), 0) != 0 && errno == ESRCH)
        return false;
    // The number may have been given to another process since.
    if (!holder.started.empty()) {
        std::string now = StartTimeOf(holder.pid);
        if (!now.empty() && now != holder.started)
            return false;
    }
    return true;
}

AccountLock::AccountLock(AccountLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_lockPath(std::move(other.m_lockPath)) {}

AccountLock& AccountLock::operator=(AccountLock&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_lockPath = std::move(other.m_lockPath);
    }
    return *this;
}

AccountLock::Result AccountLock::acquire(const std::string& accountPath, LockHolder* holder) {
    release();
    const std::string lockPath = LockPathFor(accountPath);
    const std::string content = ContentForThisProcess();
    LockHolder seen;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        switch (CreateExclusive(lockPath, content)) {
        case Create::Error:
            return Result::Unavailable;
        case Create::Created: {
            int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                ::unlink(lockPath.c_str());
                return Result::Unavailable;
            }
            ::flock(fd, LOCK_EX | LOCK_NB);
            m_fd = fd;
            m_lockPath = lockPath;
            return Result::Acquired;
        }
        case Create::Exists:
            break;
        }
        const std::string stale = ReadSmall(lockPath);
        seen = Parse(stale);
        if (seen.known ? HolderAlive(seen) : Young(lockPath)) {
            // Someone may be writing an unreadable one right now: look again shortly.
            if (!seen.known && attempt + 1 < kAttempts) {
                Pause();
                continue;
            }
            break;
        }
        // Stale: its process is gone. Take it over in place, under flock, so that of two
        // copies doing this at once only one wins.
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            // Not ours to rewrite (another user's): remove it if the folder lets us.
            if (::unlink(lockPath.c_str()) == 0 || errno == ENOENT)
                continue;
            return Result::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            Pause();
            continue;
        }
        ::lseek(fd, 0, SEEK_SET);
        if (!SameInode(fd, lockPath) || ReadSmall(fd) != stale) {
            ::close(fd);
            continue;
        }
        bool ok = ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 &&
                  WriteAll(fd, content) && ::fsync(fd) == 0;
        if (!ok) {
            ::close(fd);
            return Result::Unavailable;
        }
        m_fd = fd;
        m_lockPath = lockPath;
        return Result::Acquired;
    }
    if (holder)
        *holder = seen;
    return Result::HeldByOther;
}

void AccountLock::release() {
    if (m_fd < 0)
        return;
    // Only our own file: never one that replaced it.
    if (SameInode(m_fd, m_lockPath))
        ::unlink(m_lockPath.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_lockPath.clear();
}

std::string DescribeHolder(const LockHolder& holder) {
    if (!holder.known)
        return "another program (its lock file cannot be read)";
    std::string text = "user " + (holder.user.empty() ? std::string("?") : holder.user);
    text += " on computer " + holder.host + ", process " + std::to_string(holder.pid);
    return text;
}

} // namespace corvane
