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

enum class LockRead { Read, Missing, Unreadable, Odd };

// The text of a lock file. Unreadable: it is there but this user may not read it (another
// user's lock of an account this user cannot read either); Odd: not an ordinary file.
LockRead ReadLock(const std::string& path, std::string& text) {
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return LockRead::Missing;
        return errno == EACCES || errno == EPERM ? LockRead::Unreadable : LockRead::Odd;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular)
        text = ReadSmall(fd);
    ::close(fd);
    return regular ? LockRead::Read : LockRead::Odd;
}

std::string ReadSmall(const std::string& path) {
    std::string text;
    ReadLock(path, text);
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
            // Anyone who shares the folder can write this: at most ten digits are read, so
            // the number cannot overflow.
            long pid = 0;
            bool digits = !value.empty() && value.size() <= 10;
            for (std::size_t i = 0; digits && i < value.size(); ++i) {
                const char c = value[i];
                digits = c >= '0' && c <= '9';
                if (digits)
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

// How a lock file is made: its mode and group follow the account's (see the class comment).
struct LockShape {
    mode_t mode = 0600;
    gid_t gid = static_cast<gid_t>(-1); // unchanged
};

// The content, mode and group go onto a file just made, before anyone can see it under the
// lock's name; the file is flock()ed for as long as it is held.
bool Prepare(int fd, const std::string& content, const LockShape& shape) {
    if (shape.gid != static_cast<gid_t>(-1))
        ::fchown(fd, static_cast<uid_t>(-1), shape.gid); // best effort: a group of this user's
    ::flock(fd, LOCK_EX | LOCK_NB);
    return ::fchmod(fd, shape.mode) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
}

// A new file beside the lock holding its content, or -1; its name is in temp.
int MakeFilled(const std::string& lockPath, const std::string& content, const LockShape& shape,
               std::string& temp) {
    temp = lockPath + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (!Prepare(fd, content, shape)) {
        ::unlink(temp.c_str());
        ::close(fd);
        return -1;
    }
    return fd;
}

enum class Create { Created, Exists, Error };

// Makes the lock file with its whole content in one step: the content goes to a temporary
// file that is then hard-linked to the lock's name, which fails when that name exists. Where
// the file system has no hard links, an exclusive create does the same (the content follows).
// On Created, fd is the lock file, flock()ed.
Create CreateExclusive(const std::string& lockPath, const std::string& content,
                       const LockShape& shape, int& fd) {
    std::string temp;
    fd = MakeFilled(lockPath, content, shape, temp);
    if (fd >= 0) {
        if (::link(temp.c_str(), lockPath.c_str()) == 0) {
            ::unlink(temp.c_str());
            return Create::Created;
        }
        const int error = errno;
        ::unlink(temp.c_str());
        ::close(fd);
        fd = -1;
        if (error == EEXIST)
            return Create::Exists;
    }
    fd = ::open(lockPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno == EEXIST ? Create::Exists : Create::Error;
    if (!Prepare(fd, content, shape)) {
        ::unlink(lockPath.c_str());
        ::close(fd);
        fd = -1;
        return Create::Error;
    }
    return Create::Created;
}

bool SameInode(int fd, const std::string& path) {
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool Young(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && std::time(nullptr) - st.st_mtime < kYoungSeconds;
}

enum class TakeOver { Taken, Again, Failed };

// Replaces a stale lock, whose text was stale, by a new file renamed over it: nothing is
// written into the old file, which may be a hard link to anything. The old file is flock()ed
// meanwhile, so that of two copies doing this at once only one wins (the other finds the name
// moved on to a new file). A lock that is not an ordinary file (a link, a pipe) cannot be
// flock()ed: it is only removed, and the exclusive create decides who makes the next one.
TakeOver ReplaceStale(const std::string& lockPath, const std::string& stale,
                      const std::string& content, const LockShape& shape, int& fd) {
    int old = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    if (old < 0 || ::fstat(old, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = old < 0 ? errno : 0;
        if (old >= 0)
            ::close(old);
        if (error == ENOENT || ::unlink(lockPath.c_str()) == 0 || errno == ENOENT)
            return TakeOver::Again;
        return TakeOver::Failed;
    }
    if (::flock(old, LOCK_EX | LOCK_NB) != 0) {
        ::close(old);
        Pause();
        return TakeOver::Again;
    }
    if (!SameInode(old, lockPath) || ReadSmall(old) != stale) {
        ::close(old);
        return TakeOver::Again;
    }
    std::string temp;
    fd = MakeFilled(lockPath, content, shape, temp);
    const bool replaced = fd >= 0 && ::rename(temp.c_str(), lockPath.c_str()) == 0;
    if (fd >= 0 && !replaced) {
        ::unlink(temp.c_str());
        ::close(fd);
        fd = -1;
    }
    ::close(old);
    return replaced ? TakeOver::Taken : TakeOver::Failed;
}

// Takes one lock file. On Acquired fd holds it; on HeldByOther seen says by whom.
AccountLock::Result AcquireFile(const std::string& lockPath, const std::string& content,
                                const LockShape& shape, int& fd, LockHolder& seen) {
    fd = -1;
    seen = LockHolder{};
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        switch (CreateExclusive(lockPath, content, shape, fd)) {
        case Create::Error:
            return AccountLock::Result::Unavailable;
        case Create::Created:
            return AccountLock::Result::Acquired;
        case Create::Exists:
            break;
        }
        std::string stale;
        const LockRead read = ReadLock(lockPath, stale);
        if (read == LockRead::Missing)
            continue;
        // Another user's lock that this user may not read: never taken for stale.
        if (read == LockRead::Unreadable)
            return AccountLock::Result::HeldByOther;
        seen = Parse(stale);
        if (seen.known ? AccountLock::HolderAlive(seen) : Young(lockPath)) {
            // Someone may be writing an unreadable one right now: look again shortly.
            if (!seen.known && attempt + 1 < kAttempts) {
                Pause();
                continue;
            }
            return AccountLock::Result::HeldByOther;
        }
        // Stale: its process is gone.
        switch (ReplaceStale(lockPath, stale, content, shape, fd)) {
        case TakeOver::Taken:
            return AccountLock::Result::Acquired;
        case TakeOver::Again:
            continue;
        case TakeOver::Failed:
            return AccountLock::Result::Unavailable;
        }
    }
    return AccountLock::Result::HeldByOther;
}

// Removes the lock file, but only our own: never one that replaced it.
void ReleaseFile(int& fd, std::string& lockPath) {
    if (fd < 0)
        return;
    if (SameInode(fd, lockPath))
        ::unlink(lockPath.c_str());
    ::close(fd);
    fd = -1;
    lockPath.clear();
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash + 1);
}

std::string InodeLockName(const std::string& canonical, const struct stat& st) {
    return FolderOf(canonical) + ".corvane-inode-" + std::to_string(st.st_ino) + ".lock";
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

std::string AccountLock::InodeLockPathFor(const std::string& accountPath) {
    const std::string canonical = CanonicalAccountPath(accountPath);
    struct stat st {};
    if (::stat(canonical.c_str(), &st) != 0)
        return std::string();
    return InodeLockName(canonical, st);
}

LockHolder AccountLock::ReadHolder(const std::string& lockPath) {
    return Parse(ReadSmall(lockPath));
}

LockHolder AccountLock::ParseHolder(std::string_view text) {
    return Parse(text.substr(0, kLockFileMax));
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
    : m_fd(std::exchange(other.m_fd, -1)), m_lockPath(std::move(other.m_lockPath)),
      m_inodeFd(std::exchange(other.m_inodeFd, -1)),
      m_inodeLockPath(std::move(other.m_inodeLockPath)) {}

AccountLock& AccountLock::operator=(AccountLock&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_lockPath = std::move(other.m_lockPath);
        m_inodeFd = std::exchange(other.m_inodeFd, -1);
        m_inodeLockPath = std::move(other.m_inodeLockPath);
    }
    return *this;
}

AccountLock::Result AccountLock::acquire(const std::string& accountPath, LockHolder* holder) {
    release();
    const std::string canonical = CanonicalAccountPath(accountPath);
    struct stat st {};
    const bool exists = ::stat(canonical.c_str(), &st) == 0;
    // A link to a device or a pipe is no account: no lock beside the device.
    if (exists && !S_ISREG(st.st_mode))
        return Result::Unavailable;
    LockShape shape;
    if (exists) {
        shape.mode = 0600 | (st.st_mode & 0044);
        shape.gid = st.st_gid;
    }
    const std::string content = ContentForThisProcess();
    LockHolder seen;
    std::string lockPath = LockPathFor(accountPath);
    const Result byName = AcquireFile(lockPath, content, shape, m_fd, seen);
    if (byName != Result::Acquired) {
        if (holder && byName == Result::HeldByOther)
            *holder = seen;
        return byName;
    }
    m_lockPath = std::move(lockPath);
    if (exists && st.st_nlink > 1) {
        std::string inodeLockPath = InodeLockName(canonical, st);
        const Result byInode = AcquireFile(inodeLockPath, content, shape, m_inodeFd, seen);
        if (byInode == Result::HeldByOther) {
            release();
            if (holder)
                *holder = seen;
            return byInode;
        }
        if (byInode == Result::Acquired)
            m_inodeLockPath = std::move(inodeLockPath);
    }
    return Result::Acquired;
}

void AccountLock::saved(const std::string& accountPath) {
    if (m_inodeFd >= 0 && InodeLockPathFor(accountPath) != m_inodeLockPath)
        ReleaseFile(m_inodeFd, m_inodeLockPath);
}

void AccountLock::release() {
    ReleaseFile(m_inodeFd, m_inodeLockPath);
    ReleaseFile(m_fd, m_lockPath);
}

std::string DescribeHolder(const LockHolder& holder) {
    if (!holder.known)
        return "another program (its lock file cannot be read)";
    std::string text = "user " + (holder.user.empty() ? std::string("?") : holder.user);
    text += " on computer " + holder.host + ", process " + std::to_string(holder.pid);
    return text;
}

} // namespace corvane
