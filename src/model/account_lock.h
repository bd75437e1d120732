#pragma once

#include <string>

namespace corvane {

// Who holds an account's lock file, as the file says.
struct LockHolder {
    std::string host;
    long pid = 0;
    std::string user;
    std::string started; // the process's start time on its host, when known
    bool known = false;  // false when the lock file could not be read or understood
};

// The lock beside an open account: a small file naming the host, process and user that have
// the account open. Created atomically; removed by release() or when the object goes. The
// holder also keeps the file flock()ed, so that two copies taking over a stale lock at once
// cannot both win.
class AccountLock {
public:
    enum class Result {
        Acquired,    // the lock is ours (a stale one was taken over quietly)
        HeldByOther, // a live process, or one on another host, holds it: see holder
        Unavailable, // no lock can be made here (a read-only folder, say): go on without
    };

    AccountLock() = default;
    ~AccountLock() { release(); }
    AccountLock(AccountLock&& other) noexcept;
    AccountLock& operator=(AccountLock&& other) noexcept;
    AccountLock(const AccountLock&) = delete;
    AccountLock& operator=(const AccountLock&) = delete;

    // Locks the account file at accountPath (links resolved, so every path to one file shares
    // one lock). Releases whatever this object held before.
    Result acquire(const std::string& accountPath, LockHolder* holder = nullptr);
    void release();
    bool held() const { return m_fd >= 0; }
    const std::string& lockPath() const { return m_lockPath; }

    // The lock file that belongs to an account file.
    static std::string LockPathFor(const std::string& accountPath);
    // Reads a lock file; holder.known is false when it is missing or not understood.
    static LockHolder ReadHolder(const std::string& lockPath);
    // Whether the holder may still be running: always true for another host.
    static bool HolderAlive(const LockHolder& holder);
    // The text of a lock file for this process.
    static std::string ContentForThisProcess();
    static std::string ThisHost();

private:
    int m_fd = -1;
    std::string m_lockPath;
};

// "user alice on computer desk, process 4242", for messages.
std::string DescribeHolder(const LockHolder& holder);

} // namespace corvane
