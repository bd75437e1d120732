/*
 * Tests the account lock and the file-identity helpers it builds on. The FileIdentity tests check
 * that a snapshot of a file notices a change of content even when size and time match, and that
 * paths reaching one file (a symlink, "..", a hard link) count as one account. The AccountLock
 * tests drive acquire, release, move and saved against real processes: a LockHolderProcess that
 * holds the lock, forked children that exit or switch user, and lock files written by hand in the
 * key=value form LockText builds. Stale cases depend on the lock naming its host and pid, and on
 * file times set back so that an unreadable lock counts as old. Some tests skip when run as root,
 * and others skip when not.
 */
#include "model/account_lock.h"
#include "model/file_identity.h"
#include "support/lock_holder.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

using namespace corvane;
using corvane::test::LockHolderProcess;
using corvane::test::ReadBytes;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// Puts a file's modification time back, as a sync tool or a restore may do.
void SetModified(const std::string& path, const struct stat& from) {
    // utimensat takes the access time first and then the modification time. Copying both from the
    // earlier stat undoes the time change a rewrite causes, so only the content differs.
    struct timespec times[2] = {from.st_atim, from.st_mtim};
    // Flags 0 follows symlinks, so the times land on the file the path names.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A process that has ended (and been reaped): its number names no one now.
long DeadPid() {
    // The child exits at once and the parent reaps it with waitpid, so the number belongs to no
    // running or zombie process. The system may still hand it out again later.
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return static_cast<long>(pid);
}

// Builds the lock text that ReadHolder and ParseHolder read. For example, ("desk", 42, "u") gives
// "host=desk\npid=42\nuser=u\n".
std::string LockText(const std::string& host, long pid, const std::string& user) {
    return "host=" + host + "\npid=" + std::to_string(pid) + "\nuser=" + user + "\n";
}

} // namespace

TEST(FileIdentity, NoticesEveryKindOfChange) {
    TempDir dir;
    const std::string path = dir.file("a.cor");
    WriteBytes(path, "corvane\r\r\n100\r\r\n");
    const FileIdentity first = TakeFileIdentity(path);
    EXPECT_TRUE(first.exists);
    EXPECT_TRUE(first.readable);
    // The file holds "corvane" (7 bytes), "\r\r\n" (3), "100" (3) and "\r\r\n" (3), which adds up
    // to 16.
    EXPECT_EQ(first.size, 16);
    // A second snapshot of the unchanged file compares equal, so equality does not depend on when
    // the snapshot was taken.
    EXPECT_EQ(TakeFileIdentity(path), first);

    // Same size, same time, other content.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // "200" has the same length as "100", so the size stays 16 while the content changes.
    WriteBytes(path, "corvane\r\r\n200\r\r\n");
    SetModified(path, before);
    FileIdentity second = TakeFileIdentity(path);
    EXPECT_EQ(second.size, first.size);
    EXPECT_EQ(second.modifiedNs, first.modifiedNs);
    // Size and time are equal here, so only the content can make the two snapshots differ.
    EXPECT_NE(second, first);

    std::filesystem::remove(path);
    EXPECT_FALSE(TakeFileIdentity(path).exists);
    // A missing file gives a default FileIdentity, so any two missing files compare equal.
    EXPECT_EQ(TakeFileIdentity(path), FileIdentity{});
}

TEST(FileIdentity, DigestDoesNotDependOnHowTheBytesArrive) {
    std::string bytes;
    // i * 7 + 3 wraps when it is cast to char, which spreads the 1000 bytes over many values,
    // including ones above 127.
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i * 7 + 3);
    ContentDigest whole;
    whole.add(bytes);
    const std::uint64_t expected = whole.finish();
    // The piece sizes include 1, sizes that do not divide 1000, and 999, which leaves a one-byte
    // tail. substr clips the last piece to the bytes that remain.
    for (std::size_t piece : {1u, 3u, 7u, 8u, 13u, 999u}) {
        ContentDigest parts;
        for (std::size_t i = 0; i < bytes.size(); i += piece)
            parts.add(std::string_view(bytes).substr(i, piece));
        EXPECT_EQ(parts.finish(), expected) << piece;
    }
    // One byte more, or one byte different, is another digest.
    ContentDigest longer;
    longer.add(bytes + '\0');
    EXPECT_NE(longer.finish(), expected);
    std::string other = bytes;
    // This flips the lowest bit of a single byte in the middle of the input.
    other[500] ^= 1;
    ContentDigest changed;
    changed.add(other);
    EXPECT_NE(changed.finish(), expected);
}

TEST(FileIdentity, OneFileByTwoPathsIsOneAccount) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "sub");
    const std::string path = dir.file("home.cor");
    WriteBytes(path, "corvane\r\r\n0\r\r\n");
    std::filesystem::create_symlink(path, dir.path() / "link.cor");
    std::filesystem::create_hard_link(path, dir.path() / "hard.cor");
    WriteBytes(dir.path() / "other.cor", "corvane\r\r\n0\r\r\n");

    EXPECT_TRUE(SameAccountFile(path, dir.file("link.cor")));
    EXPECT_TRUE(SameAccountFile(path, dir.file("sub/../home.cor")));
    EXPECT_TRUE(SameAccountFile(path, dir.file("hard.cor")));
    EXPECT_FALSE(SameAccountFile(path, dir.file("other.cor")));
    // The path differs from the real name only in case, and it is still treated as a different
    // file.
    EXPECT_FALSE(SameAccountFile(path, dir.file("Home.cor"))); // names are case-sensitive
    EXPECT_FALSE(SameAccountFile(path, ""));
    // Not on disk yet (a new account): the folder is resolved, the name kept.
    EXPECT_TRUE(SameAccountFile(dir.file("new.cor"), dir.file("sub/../new.cor")));
    EXPECT_EQ(CanonicalAccountPath(dir.file("sub/../link.cor")), CanonicalAccountPath(path));
}

TEST(AccountLock, NamesItsHolderAndGoesWhenReleased) {
    TempDir dir;
    const std::string path = dir.file("home.cor");
    WriteBytes(path, "corvane\r\r\n0\r\r\n");
    std::filesystem::create_symlink(path, dir.path() / "link.cor");
    // The lock is a hidden ".<name>.lock" file beside the canonical account path. Opening through
    // the symlink therefore reaches the same lock as opening through the real name.
    const std::string lockPath = AccountLock::LockPathFor(path);
    EXPECT_EQ(lockPath, CanonicalAccountPath(dir.file(".home.cor.lock")));
    EXPECT_EQ(AccountLock::LockPathFor(dir.file("link.cor")), lockPath);

    {
        AccountLock lock;
        ASSERT_EQ(lock.acquire(path), AccountLock::Result::Acquired);
        EXPECT_TRUE(lock.held());
        LockHolder holder = AccountLock::ReadHolder(lockPath);
        EXPECT_TRUE(holder.known);
        EXPECT_EQ(holder.pid, static_cast<long>(::getpid()));
        EXPECT_EQ(holder.host, AccountLock::ThisHost());
        EXPECT_FALSE(holder.user.empty());

        // Another window of this process, by another path to the same file: held.
        AccountLock second;
        LockHolder seen;
        // The lock belongs to the AccountLock object, not to the process. A second object in the
        // same process is refused, and `seen` is filled with the holder, whose pid is this
        // process's own.
        EXPECT_EQ(second.acquire(dir.file("link.cor"), &seen), AccountLock::Result::HeldByOther);
        EXPECT_EQ(seen.pid, holder.pid);
        EXPECT_FALSE(second.held());

        // Moving the lock keeps one holder.
        AccountLock moved = std::move(lock);
        EXPECT_FALSE(lock.held());
        EXPECT_TRUE(moved.held());
    }
    // The lock file is removed when the holding object goes out of scope.
    EXPECT_FALSE(std::filesystem::exists(lockPath));
    // The account file itself is never touched.
    EXPECT_EQ(ReadBytes(path), "corvane\r\r\n0\r\r\n");
}

TEST(AccountLock, ALiveProcessHoldsItAndAKilledOneLeavesItFree) {
    TempDir dir;
    const std::string path = dir.file("home.cor");
    WriteBytes(path, "corvane\r\r\n0\r\r\n");
    // LockHolderProcess is a separate process that holds the lock on the same account.
    LockHolderProcess other(path);
    ASSERT_TRUE(other.locked());

    AccountLock lock;
    LockHolder holder;
    EXPECT_EQ(lock.acquire(path, &holder), AccountLock::Result::HeldByOther);
    EXPECT_TRUE(holder.known);
    EXPECT_EQ(holder.pid, other.pid());
    // The holder's pid belongs to a running process on this host, so HolderAlive reports it as
    // alive.
    EXPECT_TRUE(AccountLock::HolderAlive(holder));

    // A crash leaves the lock file; the account still opens, and the lock becomes ours.
    other.kill();
    ASSERT_TRUE(std::filesystem::exists(AccountLock::LockPathFor(path)));
    EXPECT_EQ(lock.acquire(path, &holder), AccountLock::Result::Acquired);
    EXPECT_EQ(AccountLock::ReadHolder(AccountLock::LockPathFor(path)).pid,
              static_cast<long>(::getpid()));
}

TEST(AccountLock, StaleAndForeignLocks) {
    TempDir dir;
    const std::string path = dir.file("home.cor");
    const std::string lockPath = AccountLock::LockPathFor(path);
    const std::string host = AccountLock::ThisHost();
    struct Case {
        const char* what;
        std::string text;
        bool old; // written long ago
        AccountLock::Result expected;
    };
    // In order: a reaped pid on this host is stale; the parent of the test process is alive, so
    // its lock is held; a lock from another host is held whatever its pid, since the pid cannot be
    // checked there; a "started" line that does not match the live parent makes the lock stale;
    // unreadable text counts as stale only when old; an empty lock that is not old is held, as
    // another process may still be writing it.
    const Case cases[] = {
        {"a dead process on this host", LockText(host, DeadPid(), "bob"), false,
         AccountLock::Result::Acquired},
        {"a live process on this host", LockText(host, static_cast<long>(::getppid()), "bob"),
         false, AccountLock::Result::HeldByOther},
        {"a process on another host", LockText("elsewhere.example", DeadPid(), "bob"), false,
         AccountLock::Result::HeldByOther},
        {"a number reused by another process",
         LockText(host, static_cast<long>(::getppid()), "bob") + "started=1\n", false,
         AccountLock::Result::Acquired},
        {"an old unreadable file", "\x01\x02garbage", true, AccountLock::Result::Acquired},
        {"an empty file being written", "", false, AccountLock::Result::HeldByOther},
    };
    for (const Case& c : cases) {
        WriteBytes(lockPath, c.text);
        if (c.old) {
            // Both times are set to a fixed old value so that this case's lock file counts as old.
            struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, lockPath.c_str(), times, 0), 0);
        }
        AccountLock lock;
        LockHolder holder;
        EXPECT_EQ(lock.acquire(path, &holder), c.expected) << c.what;
        // A lock that is taken over is rewritten with this process's pid. A lock that is refused
        // must keep its bytes exactly.
        if (c.expected == AccountLock::Result::Acquired)
            EXPECT_EQ(AccountLock::ReadHolder(lockPath).pid, static_cast<long>(::getpid()))
                << c.what;
        else
            EXPECT_EQ(ReadBytes(lockPath), c.text) << c.what; // never touched
        // release removes only a lock this object holds. The remove clears a foreign lock that was
        // refused, so the next case starts with no lock file.
        lock.release();
        std::filesystem::remove(lockPath);
    }
}

TEST(AccountLock, DescribesItsHolderForMessages) {
    LockHolder holder;
    holder.host = "desk";
    holder.pid = 4242;
    holder.user = "alice";
    holder.known = true;
    // A known holder is described by its user, computer and process. An empty LockHolder gets the
    // text for a lock file that cannot be read.
    EXPECT_EQ(DescribeHolder(holder), "user alice on computer desk, process 4242");
    EXPECT_EQ(DescribeHolder(LockHolder{}), "another program (its lock file cannot be read)");
    // A damaged file gives printable fields only.
    TempDir dir;
    // The host contains a tab and the pid has trailing letters. The bad pid makes the holder
    // unknown, and the tab is read back as '?'.
    WriteBytes(dir.path() / "x.lock", "host=a\tb\npid=12x\nuser=c\n");
    LockHolder read = AccountLock::ReadHolder(dir.file("x.lock"));
    EXPECT_FALSE(read.known);
    EXPECT_EQ(read.host, "a?b");
}

TEST(AccountLock, AFolderWithoutWriteAccessOpensWithoutALock) {
    TempDir dir;
    AccountLock missing;
    // A folder that does not exist gives Unavailable. This check runs before the root skip because
    // it holds for every user.
    EXPECT_EQ(missing.acquire(dir.file("gone/home.cor")), AccountLock::Result::Unavailable);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    std::filesystem::create_directories(dir.path() / "ro");
    const std::string path = dir.file("ro/home.cor");
    WriteBytes(path, "corvane\r\r\n0\r\r\n");
    // With only read and search permission on the folder, no lock file can be made there. The
    // account is then reported as Unavailable rather than held.
    std::filesystem::permissions(dir.path() / "ro", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
    AccountLock lock;
    EXPECT_EQ(lock.acquire(path), AccountLock::Result::Unavailable);
    EXPECT_FALSE(lock.held());
}

namespace {

// lstat is used so that a symlink is examined itself and not the file it points to.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

} // namespace

// Two names of one file (hard links) are one account: a copy that has it open under one name
// holds it under the other too, whichever name the other copy uses.
TEST(AccountLock, TwoHardLinkNamesOfOneFileMeetOneLockInTwoProcesses) {
    TempDir dir;
    const std::string first = dir.file("home.cor");
    const std::string second = dir.file("also-home.cor");
    WriteBytes(first, "corvane\r\r\n0\r\r\n");
    std::filesystem::create_hard_link(first, second);
    // For a file with more than one name there is an extra lock named after its inode number.
    // Every hard-link name of the file therefore maps to the same path.
    const std::string inodeLock = AccountLock::InodeLockPathFor(first);
    EXPECT_EQ(AccountLock::InodeLockPathFor(second), inodeLock);
    EXPECT_EQ(inodeLock, CanonicalAccountPath(dir.file(
                             ".corvane-inode-" + std::to_string(StatOf(first).st_ino) + ".lock")));

    LockHolderProcess other(first);
    ASSERT_TRUE(other.locked());
    // The other process has made the inode lock as well as its lock by name.
    EXPECT_TRUE(std::filesystem::exists(inodeLock));
    // Both names are refused. The second name has its own lock by name, but it meets the other
    // process at the shared inode lock.
    for (const std::string& path : {second, first}) {
        AccountLock lock;
        LockHolder holder;
        EXPECT_EQ(lock.acquire(path, &holder), AccountLock::Result::HeldByOther) << path;
        EXPECT_EQ(holder.pid, other.pid());
        EXPECT_FALSE(lock.held());
    }
    // Nothing of this process's failed attempt stays behind: only the other copy's two locks.
    EXPECT_FALSE(std::filesystem::exists(AccountLock::LockPathFor(second)));

    // Killed: both of its locks are stale and taken over.
    other.kill();
    AccountLock lock;
    ASSERT_EQ(lock.acquire(second), AccountLock::Result::Acquired);
    // After the kill, both stale locks are taken over, and this object now owns the inode lock.
    EXPECT_EQ(lock.inodeLockPath(), inodeLock);
    EXPECT_EQ(AccountLock::ReadHolder(inodeLock).pid, static_cast<long>(::getpid()));

    // A save gives the name a file of its own: the other name is another file now, free.
    WriteBytes(dir.file("new"), "corvane\r\r\n5\r\r\n");
    // The rename replaces the second name with a new file, so the two names are two files, each
    // with a single link.
    std::filesystem::rename(dir.file("new"), second);
    // saved tells the lock that its file has changed. With one name left, the inode lock is
    // dropped and the lock by name is kept.
    lock.saved(second);
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(lock.inodeLockPath().empty());
    EXPECT_FALSE(std::filesystem::exists(inodeLock));
    // A new holder can lock the first name now, because nothing that this process holds covers
    // that file any more.
    LockHolderProcess third(first);
    EXPECT_TRUE(third.locked());
}

TEST(AccountLock, AFileWithOneNameHasOnlyTheLockByName) {
    TempDir dir;
    const std::string path = dir.file("home.cor");
    WriteBytes(path, "corvane\r\r\n0\r\r\n");
    AccountLock lock;
    ASSERT_EQ(lock.acquire(path), AccountLock::Result::Acquired);
    EXPECT_TRUE(lock.inodeLockPath().empty());
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    // An account with a single link gets only the lock by name and no inode lock.
    EXPECT_EQ(names, (std::vector<std::string>{".home.cor.lock", "home.cor"}));
}

// A stale lock whose name is a hard link or a symbolic link to another file: taking it over
// never writes into that file.
TEST(AccountLock, AStaleLockIsReplacedNeverWrittenThrough) {
    TempDir dir;
    const std::string path = dir.file("home.cor");
    const std::string lockPath = AccountLock::LockPathFor(path);
    const std::string victim = dir.file("victim.txt");
    const std::string stale = LockText(AccountLock::ThisHost(), DeadPid(), "bob");
    for (const char* kind : {"hard link", "symbolic link"}) {
        SCOPED_TRACE(kind);
        WriteBytes(victim, stale);
        if (std::string(kind) == "hard link")
            std::filesystem::create_hard_link(victim, lockPath);
        else
            std::filesystem::create_symlink(victim, lockPath);
        // Old enough for an unreadable link to count as stale.
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        // AT_SYMLINK_NOFOLLOW sets the times on the symlink itself. A hard link shares its inode
        // with the victim, so the victim's times change too.
        ASSERT_EQ(::utimensat(AT_FDCWD, lockPath.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        AccountLock lock;
        ASSERT_EQ(lock.acquire(path), AccountLock::Result::Acquired);
        // The victim still holds the stale text, so the takeover replaced the directory entry
        // instead of writing through the link.
        EXPECT_EQ(ReadBytes(victim), stale);
        EXPECT_EQ(AccountLock::ReadHolder(lockPath).pid, static_cast<long>(::getpid()));
        // symlink_status does not follow links, so this checks that the lock name now refers to a
        // plain file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lockPath)));
        // The lock has an inode of its own, no longer shared with the victim.
        EXPECT_NE(StatOf(lockPath).st_ino, StatOf(victim).st_ino);
        lock.release();
        EXPECT_FALSE(std::filesystem::exists(lockPath));
        EXPECT_EQ(ReadBytes(victim), stale);
    }
}

TEST(AccountLock, NoLockIsMadeBesideADevicePipeOrFolder) {
    TempDir dir;
    // The three accounts are a symlink to a device, a named pipe and a folder, and none of them is
    // a regular file.
    std::filesystem::create_symlink("/dev/null", dir.path() / "null.cor");
    ASSERT_EQ(::mkfifo(dir.file("pipe.cor").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() / "folder.cor");
    for (const char* name : {"null.cor", "pipe.cor", "folder.cor"}) {
        SCOPED_TRACE(name);
        AccountLock lock;
        EXPECT_EQ(lock.acquire(dir.file(name)), AccountLock::Result::Unavailable);
        EXPECT_FALSE(lock.held());
    }
    // No lock is made beside the symlink's target either.
    EXPECT_FALSE(std::filesystem::exists("/dev/.null.lock"));
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(item.path().extension(), ".lock") << item.path();
}

// The lock names who has the account open: it is readable by whoever may read the account,
// and by nobody else.
TEST(AccountLock, TheLockFileIsReadableAsTheAccountIs) {
    TempDir dir;
    // In every row the expected mode equals the account's mode masked with 0644, so read bits are
    // kept and only the owner may write. For example, 0666 & 0644 gives 0644.
    const std::pair<mode_t, mode_t> modes[] = {{0600, 0600}, {0644, 0644}, {0660, 0640},
                                               {0666, 0644}, {0640, 0640}, {0604, 0604}};
    for (auto [account, expected] : modes) {
        SCOPED_TRACE(account);
        const std::string path = dir.file("home.cor");
        WriteBytes(path, "corvane\r\r\n0\r\r\n");
        ASSERT_EQ(::chmod(path.c_str(), account), 0);
        AccountLock lock;
        ASSERT_EQ(lock.acquire(path), AccountLock::Result::Acquired);
        EXPECT_EQ(StatOf(lock.lockPath()).st_mode & 07777, expected);
    }
    // A new account's file is not there yet: its lock is its user's alone.
    AccountLock lock;
    ASSERT_EQ(lock.acquire(dir.file("new.cor")), AccountLock::Result::Acquired);
    // The account file does not exist yet, so there is no mode to follow, and the lock is readable
    // and writable by its owner only.
    EXPECT_EQ(StatOf(lock.lockPath()).st_mode & 07777, 0600u);

    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the account a group of its own needs root";
    const std::string shared = dir.file("shared.cor");
    WriteBytes(shared, "corvane\r\r\n0\r\r\n");
    // Giving the file a group other than the caller's needs root. The lock then takes the
    // account's group.
    ASSERT_EQ(::chown(shared.c_str(), 0, 54321), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0660), 0);
    AccountLock group;
    ASSERT_EQ(group.acquire(shared), AccountLock::Result::Acquired);
    EXPECT_EQ(StatOf(group.lockPath()).st_gid, 54321u);
}

// Another user's lock that this user may not read is held: it is never taken for stale.
TEST(AccountLock, ALockThatCannotBeReadIsHeld) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir.file("home.cor");
    WriteBytes(path, "corvane\r\r\n0\r\r\n");
    ::chmod(path.c_str(), 0666);
    const std::string lockPath = AccountLock::LockPathFor(path);
    const std::string text = LockText(AccountLock::ThisHost(), DeadPid(), "root");
    WriteBytes(lockPath, text);
    ::chmod(lockPath.c_str(), 0600);
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, lockPath.c_str(), times, 0), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed before the user, because once root is dropped setgid would be
        // refused.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        AccountLock lock;
        LockHolder holder;
        const bool held = lock.acquire(path, &holder) == AccountLock::Result::HeldByOther;
        ::_exit(held && !holder.known ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The refused attempt left the unreadable lock as it was.
    EXPECT_EQ(ReadBytes(lockPath), text);
}

// Anyone who shares the folder can write a lock file: a number of any length is read without
// overflowing, and only one that can be a process counts.
TEST(AccountLock, ThePidIsReadWithinBounds) {
    // Any value above 2147483647 gives 0, however long it is, and so do zero, a minus sign,
    // trailing letters and an empty string. Leading zeros are accepted, so "0042" gives 42.
    const std::pair<std::string, long> rows[] = {
        {"4242", 4242},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"99999999999", 0},
        {"9999999999999999999", 0},
        {"9223372036854775808", 0},
        {std::string(400, '9'), 0},
        {"0", 0},
        {"-5", 0},
        {"12x", 0},
        {"", 0},
        {"0042", 42},
    };
    for (const auto& [pid, expected] : rows) {
        SCOPED_TRACE(pid);
        const LockHolder holder = AccountLock::ParseHolder("host=desk\npid=" + pid + "\nuser=al\n");
        EXPECT_EQ(holder.pid, expected);
        // A holder counts as known exactly when a usable pid was read.
        EXPECT_EQ(holder.known, expected != 0);
    }
}
