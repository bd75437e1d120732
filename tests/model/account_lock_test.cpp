#include "model/account_lock.h"
#include "model/file_identity.h"
#include "support/lock_holder.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace corvane;
using corvane::test::LockHolderProcess;
using corvane::test::ReadBytes;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// Puts a file's modification time back, as a sync tool or a restore may do.
void SetModified(const std::string& path, const struct stat& from) {
    struct timespec times[2] = {from.st_atim, from.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A process that has ended (and been reaped): its number names no one now.
long DeadPid() {
    pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return static_cast<long>(pid);
}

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
    EXPECT_EQ(first.size, 16);
    EXPECT_EQ(TakeFileIdentity(path), first);

    // Same size, same time, other content.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    WriteBytes(path, "corvane\r\r\n200\r\r\n");
    SetModified(path, before);
    FileIdentity second = TakeFileIdentity(path);
    EXPECT_EQ(second.size, first.size);
    EXPECT_EQ(second.modifiedNs, first.modifiedNs);
    EXPECT_NE(second, first);

    std::filesystem::remove(path);
    EXPECT_FALSE(TakeFileIdentity(path).exists);
    EXPECT_EQ(TakeFileIdentity(path), FileIdentity{});
}

TEST(FileIdentity, DigestDoesNotDependOnHowTheBytesArrive) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i * 7 + 3);
    ContentDigest whole;
    whole.add(bytes);
    const std::uint64_t expected = whole.finish();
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
        EXPECT_EQ(second.acquire(dir.file("link.cor"), &seen), AccountLock::Result::HeldByOther);
        EXPECT_EQ(seen.pid, holder.pid);
        EXPECT_FALSE(second.held());

        // Moving the lock keeps one holder.
        AccountLock moved = std::move(lock);
        EXPECT_FALSE(lock.held());
        EXPECT_TRUE(moved.held());
    }
    EXPECT_FALSE(std::filesystem::exists(lockPath));
    // The account file itself is never touched.
    EXPECT_EQ(ReadBytes(path), "corvane\r\r\n0\r\r\n");
}

TEST(AccountLock, ALiveProcessHoldsItAndAKilledOneLeavesItFree) {
    TempDir dir;
    const std::string path = dir.file("home.cor");
    WriteBytes(path, "corvane\r\r\n0\r\r\n");
    LockHolderProcess other(path);
    ASSERT_TRUE(other.locked());

    AccountLock lock;
    LockHolder holder;
    EXPECT_EQ(lock.acquire(path, &holder), AccountLock::Result::HeldByOther);
    EXPECT_TRUE(holder.known);
    EXPECT_EQ(holder.pid, other.pid());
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
            struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, lockPath.c_str(), times, 0), 0);
        }
        AccountLock lock;
        LockHolder holder;
        EXPECT_EQ(lock.acquire(path, &holder), c.expected) << c.what;
        if (c.expected == AccountLock::Result::Acquired)
            EXPECT_EQ(AccountLock::ReadHolder(lockPath).pid, static_cast<long>(::getpid()))
                << c.what;
        else
            EXPECT_EQ(ReadBytes(lockPath), c.text) << c.what; // never touched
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
    EXPECT_EQ(DescribeHolder(holder), "user alice on computer desk, process 4242");
    EXPECT_EQ(DescribeHolder(LockHolder{}), "another program (its lock file cannot be read)");
    // A damaged file gives printable fields only.
    TempDir dir;
    WriteBytes(dir.path() / "x.lock", "host=a\tb\npid=12x\nuser=c\n");
    LockHolder read = AccountLock::ReadHolder(dir.file("x.lock"));
    EXPECT_FALSE(read.known);
    EXPECT_EQ(read.host, "a?b");
}

TEST(AccountLock, AFolderWithoutWriteAccessOpensWithoutALock) {
    TempDir dir;
    AccountLock missing;
    EXPECT_EQ(missing.acquire(dir.file("gone/home.cor")), AccountLock::Result::Unavailable);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    std::filesystem::create_directories(dir.path() / "ro");
    const std::string path = dir.file("ro/home.cor");
    WriteBytes(path, "corvane\r\r\n0\r\r\n");
    std::filesystem::permissions(dir.path() / "ro", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
    AccountLock lock;
    EXPECT_EQ(lock.acquire(path), AccountLock::Result::Unavailable);
    EXPECT_FALSE(lock.held());
}
