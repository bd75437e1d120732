#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Who holds an account's lock file, as the file says.
struct LockHolder {
    std::string host;
    long pid = 0;
    std::string user;
    std::string started; // the process's start time on its host, when known
    bool known = false;  // false when the lock file could not be read or understood
};

// The lock of an open account: a small file naming the host, process and user that have the
// account open. Created atomically with its whole content; removed by release() or when the
// object goes. The holder also keeps the file flock()ed, so that two copies taking over a
// stale lock at once cannot both win; a stale lock is replaced by a new file renamed over it,
// never written into (its name might be a hard link to some other file).
//
// It locks the file, not the name. ".NAME.cor.lock" beside the account (links resolved) is
// the lock every copy of the program looks for, and on its own it would let two hard-link
// names of one file be opened by two copies at once. So a file with more than one name is
// also locked by its device and inode: ".corvane-inode-<inode>.lock" in the file's folder,
// which every name of the file in that folder meets. The folder fixes the device (everything
// in one folder is on the folder's file system), so the name carries the inode number only;
// a device number would differ between computers that share the folder. Names of the file in
// other folders cannot be found from here and are not covered. The name lock is taken as well,
// so that copies that know only it still find the account in use. A save gives the name a new
// file that has no other names, so the inode lock goes after the first save (see saved()).
//
// The lock file is 0600 with the read bits that the account grants to its group and to
// others, and the account's group: whoever may open the account can read who holds it, and
// nobody else learns that. A lock file that cannot be read counts as held.
class AccountLock {
public:
    enum class Result {
        Acquired,    // the lock is ours (a stale one was taken over quietly)
        HeldByOther, // a live process, or one on another host, holds it: see holder
        Unavailable, // no lock can be made here (a read-only folder, not an ordinary file)
    };

    AccountLock() = default;
    ~AccountLock() { release(); }
    AccountLock(AccountLock&& other) noexcept;
    AccountLock& operator=(AccountLock&& other) noexcept;
    AccountLock(const AccountLock&) = delete;
    AccountLock& operator=(const AccountLock&) = delete;

    // Locks the account file at accountPath (links resolved, so every path to one file shares
    // one lock). Releases whatever this object held before. Nothing is made for a path that
    // names a device, a pipe or a folder (Unavailable).
    Result acquire(const std::string& accountPath, LockHolder* holder = nullptr);
    void release();
    // After a save put a new file under accountPath's name: the old file's other names no
    // longer show this account, so its inode lock goes.
    void saved(const std::string& accountPath);
    bool held() const { return m_fd >= 0; }
    const std::string& lockPath() const { return m_lockPath; }
    const std::string& inodeLockPath() const { return m_inodeLockPath; }

    // The lock file that belongs to an account file's name.
    static std::string LockPathFor(const std::string& accountPath);
    // The lock file of the account file itself (its inode), for a file that exists.
    static std::string InodeLockPathFor(const std::string& accountPath);
    // Reads a lock file; holder.known is false when it is missing or not understood.
    static LockHolder ReadHolder(const std::string& lockPath);
    // Reads the text of a lock file.
    static LockHolder ParseHolder(std::string_view text);
    // Whether the holder may still be running: always true for another host.
    static bool HolderAlive(const LockHolder& holder);
    // The text of a lock file for this process.
    static std::string ContentForThisProcess();
    static std::string ThisHost();

private:
    int m_fd = -1;
    std::string m_lockPath;
    int m_inodeFd = -1;
    std::string m_inodeLockPath;
};

// "user alice on computer desk, process 4242", for messages (file-system bytes).
std::string DescribeHolder(const LockHolder& holder);

} // namespace corvane
