#include "account/account_state.h"
#include "program/account_open_request.h"
#include "program/recent_files.h"
#include "support/lock_holder.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using corvane::test::LockHolderProcess;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

enum { OpenReadOnly, OpenAnyway, DoNotOpen };
enum { Overwrite, Keep };

class AccountGuardTest : public ::testing::Test {
protected:
    std::string sample(const std::string& name) {
        DLL<Entry> entries;
        entries.Insert(0, MakeEntry(Check, "7", "2", "1", "1997", "rent", "100"));
        std::string path = dir.file(name);
        EXPECT_EQ(WriteAccountFile(path, entries, 50, "", 0), 1);
        return path;
    }

    OpenOutcome open(AccountState& state, const std::string& path) {
        AccountOpenRequest request;
        request.openExisting = true;
        request.path = path;
        request.title = std::filesystem::path(path).filename().string();
        return OpenAccount(state, request, host, config(), recent,
                           [](const std::string&) { return 1; });
    }

    std::string config() const { return dir.path().string() + "/"; }

    TempDir dir;
    ScriptedHost host;
    RecentFiles recent;
};

} // namespace

TEST_F(AccountGuardTest, OneWindowOfOneCopyNeverNoticesTheGuard) {
    const std::string path = sample("home.cor");
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    EXPECT_TRUE(std::filesystem::exists(dir.file(".home.cor.lock")));
    state.startingBalance = 75;
    state.modified = 1;
    EXPECT_EQ(SaveAccount(state, host), 1);
    state.startingBalance = 80;
    EXPECT_EQ(SaveAccount(state, host), 1); // its own last save is no change on disk
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ReadBytes(path).substr(0, 13), "corvane\r\r\n80\r");
}

TEST_F(AccountGuardTest, AFileChangedOnDiskIsNotOverwrittenWithoutAsking) {
    const std::string path = sample("home.cor");
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    state.startingBalance = 12345;
    state.modified = 1;
    const std::string theirs = "corvane\r\r\n999\r\r\n";
    WriteBytes(path, theirs);

    // The default answer keeps both: nothing is written, the changes stay here.
    EXPECT_EQ(SaveAccount(state, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    const test::ShownMessage& asked = host.messages[0];
    EXPECT_EQ(asked.caption, "File Changed on Disk");
    EXPECT_NE(asked.text.find("home.cor was changed by another program since you opened or "
                              "last saved it."),
              std::string::npos);
    EXPECT_EQ(host.lastChoices, (std::vector<std::string>{"&Overwrite", "Cancel"}));
    EXPECT_EQ(ReadBytes(path), theirs);
    EXPECT_EQ(state.modified, 1);

    // Overwrite writes the program's version, and the next save asks nothing.
    host.choiceAnswers = {Overwrite};
    EXPECT_EQ(SaveAccount(state, host), 1);
    EXPECT_EQ(ReadBytes(path).substr(0, 16), "corvane\r\r\n12345\r");
    EXPECT_EQ(state.modified, 0);
    host.messages.clear();
    EXPECT_EQ(SaveAccount(state, host), 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(AccountGuardTest, SameSizeAndTimeButOtherContentStillCounts) {
    const std::string path = sample("home.cor");
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::string bytes = ReadBytes(path);
    bytes[bytes.find("rent")] = 'R';
    WriteBytes(path, bytes);
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(SaveAccount(state, host), 0);
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(AccountGuardTest, ANewAccountDoesNotOverwriteAFileThatAppearedMeanwhile) {
    AccountOpenRequest request;
    request.title = "Home";
    request.startingBalance = 100;
    AccountState state;
    ASSERT_EQ(OpenAccount(state, request, host, config(), recent, {}), OpenOutcome::Created);
    const std::string other = "corvane\r\r\n1\r\r\n";
    WriteBytes(dir.path() / "Home.cor", other);
    EXPECT_EQ(SaveAccount(state, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("A file named Home.cor has appeared on disk"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(dir.path() / "Home.cor"), other);
}

TEST_F(AccountGuardTest, AnotherCopyHoldingTheAccountIsNamedAndReadOnlyRefusesSave) {
    const std::string path = sample("home.cor");
    const std::string original = ReadBytes(path);
    LockHolderProcess other(path);
    ASSERT_TRUE(other.locked());

    // Cancel: no account.
    {
        AccountState state;
        host.choiceAnswers = {DoNotOpen};
        EXPECT_EQ(open(state, path), OpenOutcome::Cancelled);
        ASSERT_EQ(host.messages.size(), 1u);
        const test::ShownMessage& asked = host.messages[0];
        EXPECT_EQ(asked.caption, "Account In Use");
        EXPECT_EQ(host.lastChoices,
                  (std::vector<std::string>{"Open &Read-Only", "Open &Anyway", "Cancel"}));
        EXPECT_NE(asked.text.find("home.cor is in use by another copy of Corvane (user "),
                  std::string::npos);
        EXPECT_NE(asked.text.find(", process " + std::to_string(other.pid()) + ")"),
                  std::string::npos);
        EXPECT_TRUE(recent.paths().empty());
    }

    // Read-only, the default: Save is refused and writes nothing; Save As works and then the
    // account is an ordinary one again.
    {
        host.messages.clear();
        AccountState state;
        ASSERT_EQ(open(state, path), OpenOutcome::Opened);
        EXPECT_TRUE(state.guard.readOnly);
        EXPECT_EQ(state.entries.count(), 1);
        state.startingBalance = 777;
        state.modified = 1;
        EXPECT_EQ(SaveAccount(state, host), 0);
        EXPECT_EQ(host.messages.back().text.substr(0, 34), "home.cor was opened read-only beca");
        EXPECT_EQ(ReadBytes(path), original);
        EXPECT_EQ(state.modified, 1);
        // Closing: Yes tries Save, which is refused, so the window stays.
        host.answers = {MessageAnswer::Yes};
        EXPECT_FALSE(QueryCloseAccount(state, host));

        // Save As onto the file the other copy holds is refused as well.
        host.saveChoices.push_back(FileChoice{path, "home.cor"});
        EXPECT_EQ(SaveAccountAs(state, host, recent), 0);
        EXPECT_EQ(host.messages.back().caption, "Account In Use");
        EXPECT_EQ(ReadBytes(path), original);

        const std::string copy = dir.file("copy.cor");
        host.saveChoices.push_back(FileChoice{copy, "copy.cor"});
        EXPECT_EQ(SaveAccountAs(state, host, recent), 1);
        EXPECT_FALSE(state.guard.readOnly);
        EXPECT_TRUE(state.guard.lock.held());
        EXPECT_EQ(state.path.str(), copy);
        EXPECT_EQ(SaveAccount(state, host), 1);
        EXPECT_EQ(ReadBytes(path), original);
    }

    // Open anyway: no lock of its own, the other copy's stays; saving still checks the disk.
    {
        AccountState state;
        host.choiceAnswers = {OpenAnyway};
        ASSERT_EQ(open(state, path), OpenOutcome::Opened);
        EXPECT_FALSE(state.guard.readOnly);
        EXPECT_FALSE(state.guard.lock.held());
        state.modified = 1;
        EXPECT_EQ(SaveAccount(state, host), 1);
    }
    EXPECT_EQ(AccountLock::ReadHolder(AccountLock::LockPathFor(path)).pid, other.pid());
}

TEST_F(AccountGuardTest, ALockLeftByAKilledCopyIsTakenOverQuietly) {
    const std::string path = sample("home.cor");
    LockHolderProcess other(path);
    ASSERT_TRUE(other.locked());
    other.kill();
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(state.guard.lock.held());
    EXPECT_FALSE(state.guard.readOnly);
}

TEST_F(AccountGuardTest, SaveAsOntoAPathOpenInAnotherWindowIsRefused) {
    const std::string path = sample("home.cor");
    const std::string taken = sample("taken.cor");
    const std::string before = ReadBytes(taken);
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    host.saveChoices.push_back(FileChoice{taken, "taken.cor"});
    EXPECT_EQ(SaveAccountAs(state, host, recent,
                            [&](const std::string& p) { return SameAccountFile(p, taken); }),
              0);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "taken.cor is open in another window.\n\nPlease save "
                                         "this account under another name, or close that "
                                         "window first.");
    EXPECT_EQ(ReadBytes(taken), before);
    EXPECT_EQ(state.path.str(), path);
}

// Copy K has the account open; this window opened it read-only (or anyway); K saves and
// closes. A Save As from here onto the same file, by any path to it, must not undo K's save
// without the question a Save asks.
TEST_F(AccountGuardTest, SaveAsOntoItsOwnFileAsksWhenAnotherCopySavedIt) {
    for (int how : {OpenReadOnly, OpenAnyway}) {
        SCOPED_TRACE(how == OpenReadOnly ? "read-only" : "opened anyway");
        const std::string path = sample("home.cor");
        std::filesystem::remove(dir.path() / "link.cor");
        std::filesystem::create_symlink(path, dir.path() / "link.cor");
        LockHolderProcess k(path);
        ASSERT_TRUE(k.locked());
        AccountState window;
        host.choiceAnswers = {how};
        ASSERT_EQ(open(window, path), OpenOutcome::Opened);
        EXPECT_EQ(window.guard.readOnly, how == OpenReadOnly);

        // K deletes its entry, saves and closes.
        DLL<Entry> none;
        ASSERT_EQ(WriteAccountFile(dir.file("k-version"), none, 50, "", 0), 1);
        ASSERT_TRUE(k.save(dir.file("k-version")));
        k.close();
        const std::string theirs = ReadBytes(dir.file("k-version"));
        ASSERT_EQ(ReadBytes(path), theirs);

        window.startingBalance = 999;
        window.modified = 1;
        for (const char* name : {"home.cor", "link.cor"}) {
            host.messages.clear();
            host.saveChoices.push_back(FileChoice{dir.file(name), name});
            EXPECT_EQ(SaveAccountAs(window, host, recent), 0) << name;
            ASSERT_EQ(host.messages.size(), 1u) << name;
            EXPECT_EQ(host.messages[0].caption, "File Changed on Disk");
            EXPECT_NE(host.messages[0].text.find(std::string(name) + " was changed by another "
                                                                     "program"),
                      std::string::npos);
            EXPECT_EQ(ReadBytes(path), theirs);
            EXPECT_EQ(window.guard.readOnly, how == OpenReadOnly);
            EXPECT_EQ(window.path.str(), path);
        }
        // Overwrite: this window's version is written, and the window owns the account now.
        host.choiceAnswers = {Overwrite};
        host.saveChoices.push_back(FileChoice{path, "home.cor"});
        EXPECT_EQ(SaveAccountAs(window, host, recent), 1);
        EXPECT_FALSE(window.guard.readOnly);
        EXPECT_TRUE(window.guard.lock.held());
        EXPECT_EQ(ReadBytes(path).substr(0, 14), "corvane\r\r\n999\r");
        host.messages.clear();
    }
}

// Two hard-link names of one account, opened in two copies: the second is told the account is
// in use, as for one name.
TEST_F(AccountGuardTest, TwoNamesOfOneFileAreOneAccountInTwoCopies) {
    const std::string path = sample("home.cor");
    const std::string other = dir.file("home-too.cor");
    std::filesystem::create_hard_link(path, other);
    LockHolderProcess k(path);
    ASSERT_TRUE(k.locked());
    AccountState state;
    host.choiceAnswers = {DoNotOpen};
    EXPECT_EQ(open(state, other), OpenOutcome::Cancelled);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Account In Use");
    EXPECT_NE(host.messages[0].text.find("home-too.cor is in use by another copy of Corvane "
                                         "(user "),
              std::string::npos);
    EXPECT_NE(host.messages[0].text.find(", process " + std::to_string(k.pid()) + ")"),
              std::string::npos);
    // Read-only, then: the account is readable, and Save is refused.
    AccountState readOnly;
    ASSERT_EQ(open(readOnly, other), OpenOutcome::Opened);
    EXPECT_TRUE(readOnly.guard.readOnly);
    EXPECT_EQ(readOnly.entries.count(), 1);
}

// A save gives this name a file of its own; the other names of the file keep what they had.
// The user hears of it once, before the first save, and may cancel.
TEST_F(AccountGuardTest, SavingAFileWithOtherNamesSaysSoOnce) {
    const std::string path = sample("home.cor");
    const std::string other = dir.file("backup.cor");
    std::filesystem::create_hard_link(path, other);
    const std::string before = ReadBytes(path);
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    EXPECT_TRUE(host.messages.empty());
    state.startingBalance = 60;
    state.modified = 1;
    enum { Save, Cancel };
    host.choiceAnswers = {Cancel};
    EXPECT_EQ(SaveAccount(state, host), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Linked File");
    EXPECT_EQ(host.messages[0].text,
              "home.cor has another name in the file system (a hard link).\n\nSaving gives this "
              "name a new file of its own: the other name keeps the version on disk now and will "
              "not show your changes.\n\nSave anyway?");
    EXPECT_EQ(host.lastChoices, (std::vector<std::string>{"&Save", "Cancel"}));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(state.modified, 1);

    EXPECT_EQ(SaveAccount(state, host), 1); // Save, the default
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(ReadBytes(other), before);
    EXPECT_EQ(ReadBytes(path).substr(0, 13), "corvane\r\r\n60\r");
    // The other name is another file now, and no longer this account's: another copy may open
    // it freely.
    EXPECT_TRUE(state.guard.lock.inodeLockPath().empty());
    LockHolderProcess k(other);
    EXPECT_TRUE(k.locked());

    // Once per window: linked again, the next save goes on without asking.
    std::filesystem::create_hard_link(path, dir.file("third.cor"));
    state.modified = 1;
    EXPECT_EQ(SaveAccount(state, host), 1);
    EXPECT_EQ(host.messages.size(), 2u);
}

// The safety questions show a UTF-8 file name as the window title shows it.
TEST_F(AccountGuardTest, MessagesNameTheFileAsTheTitleShowsIt) {
    const std::string name = "Konto \xc3\xa4\xc3\xb6\xc3\xbc.cor";
    const std::string shown = "Konto \xe4\xf6\xfc.cor"; // the same characters, 8-bit
    const std::string path = sample(name);
    std::vector<std::string> texts;
    {
        LockHolderProcess k(path);
        ASSERT_TRUE(k.locked());
        AccountState readOnly;
        ASSERT_EQ(open(readOnly, path), OpenOutcome::Opened); // the in-use question
        readOnly.modified = 1;
        EXPECT_EQ(SaveAccount(readOnly, host), 0); // read-only
        host.saveChoices.push_back(FileChoice{path, name});
        EXPECT_EQ(SaveAccountAs(readOnly, host, recent), 0); // in use by the other copy
        AccountOpenRequest request;
        request.title = "Konto \xe4\xf6\xfc";
        AccountState fresh;
        EXPECT_EQ(OpenAccount(fresh, request, host, config(), recent, {}),
                  OpenOutcome::Cancelled); // a new account of that name
    }
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    state.modified = 1;
    WriteBytes(path, "corvane\r\r\n1\r\r\n");
    EXPECT_EQ(SaveAccount(state, host), 0); // changed on disk
    host.saveChoices.push_back(FileChoice{dir.file("gone/" + name), name});
    EXPECT_EQ(SaveAccountAs(state, host, recent), 0); // could not write
    host.saveChoices.push_back(FileChoice{path, name});
    EXPECT_EQ(SaveAccountAs(state, host, recent, [](const std::string&) { return true; }), 0);
    const std::vector<std::string> expected = {
        shown + " is in use by another copy of Corvane",
        shown + " was opened read-only",
        shown + " is in use by another copy of Corvane",
        "An account named " + shown + " is already open",
        shown + " was changed by another program",
        "Could not write file " + shown,
        shown + " is open in another window",
    };
    ASSERT_EQ(host.messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(host.messages[i].text.substr(0, expected[i].size()), expected[i]) << i;
        EXPECT_EQ(host.messages[i].text.find('\xc3'), std::string::npos) << i;
    }
}

// A save recreates a file removed from outside with the mode it had; a new account's file and
// its lock are its owner's alone.
TEST_F(AccountGuardTest, AFileRemovedFromOutsideComesBackWithItsMode) {
    const mode_t mask = ::umask(022);
    const std::string path = sample("home.cor");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    AccountState state;
    ASSERT_EQ(open(state, path), OpenOutcome::Opened);
    EXPECT_EQ(AttributesOf(state.guard.lock.lockPath()).mode, 0640u);
    std::filesystem::remove(path);
    state.modified = 1;
    EXPECT_EQ(SaveAccount(state, host), 1);
    EXPECT_EQ(AttributesOf(path).mode, 0640u);

    AccountOpenRequest request;
    request.title = "Fresh";
    AccountState fresh;
    ASSERT_EQ(OpenAccount(fresh, request, host, config(), recent, {}), OpenOutcome::Created);
    EXPECT_EQ(AttributesOf(fresh.guard.lock.lockPath()).mode, 0600u);
    EXPECT_EQ(SaveAccount(fresh, host), 1);
    EXPECT_EQ(AttributesOf(dir.file("Fresh.cor")).mode, 0600u);
    // Save As to a new file: 0600 as well.
    host.saveChoices.push_back(FileChoice{dir.file("copy.cor"), "copy.cor"});
    EXPECT_EQ(SaveAccountAs(state, host, recent), 1);
    EXPECT_EQ(AttributesOf(dir.file("copy.cor")).mode, 0600u);
    EXPECT_TRUE(host.messages.empty());
    ::umask(mask);
}

// An account that is a link into a synced folder whose target is missing for a moment: the
// save creates the target and the link stays.
TEST_F(AccountGuardTest, AnAccountBehindALinkIsSavedThroughIt) {
    std::filesystem::create_directory(dir.path() / "synced");
    const std::string target = sample("synced/home.cor");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string link = dir.file("home.cor");
    std::filesystem::create_symlink("synced/home.cor", link);
    AccountState state;
    ASSERT_EQ(open(state, link), OpenOutcome::Opened);
    std::filesystem::remove(target);
    state.startingBalance = 321;
    state.modified = 1;
    EXPECT_EQ(SaveAccount(state, host), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target).substr(0, 14), "corvane\r\r\n321\r");
    EXPECT_EQ(AttributesOf(target).mode, 0640u);
}

namespace {

// Runs work in a child process as another user (uid, with gid and the one extra group), and
// gives back what it wrote to its pipe.
std::string AsAnotherUser(uid_t uid, gid_t gid, gid_t extra,
                          const std::function<std::string()>& work) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string out = "could not become the user";
        if (::setgroups(1, &extra) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0)
            out = work();
        ssize_t written = ::write(pipeFds[1], out.data(), out.size());
        ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return out;
}

} // namespace

// A folder shared through a group: alice's account (alice:family 0660) saved by root keeps
// its owner and group; saved by bob, who may not give files away, it keeps its group and mode,
// and bob is told that the file is his now.
TEST_F(AccountGuardTest, ASaveKeepsOwnerAndGroupOrSaysItCouldNot) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as two users needs root";
    constexpr uid_t alice = 54321, bob = 54322;
    constexpr gid_t family = 54330, bobs = 54331;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string path = sample("shared.cor");
    ASSERT_EQ(::chown(path.c_str(), alice, family), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    {
        AccountState state;
        ASSERT_EQ(open(state, path), OpenOutcome::Opened);
        state.modified = 1;
        EXPECT_EQ(SaveAccount(state, host), 1);
        EXPECT_TRUE(host.messages.empty());
        const FileAttributes kept = AttributesOf(path);
        EXPECT_EQ(kept.uid, alice);
        EXPECT_EQ(kept.gid, family);
        EXPECT_EQ(kept.mode, 0660u);
    }
    const std::string told = AsAnotherUser(bob, bobs, family, [&] {
        ScriptedHost bobsHost;
        RecentFiles bobsRecent;
        AccountState state;
        AccountOpenRequest request;
        request.openExisting = true;
        request.path = path;
        request.title = "shared.cor";
        if (OpenAccount(state, request, bobsHost, config(), bobsRecent,
                        [](const std::string&) { return 1; }) != OpenOutcome::Opened)
            return std::string("not opened");
        state.startingBalance = 4242;
        state.modified = 1;
        if (SaveAccount(state, bobsHost) != 1)
            return std::string("not saved");
        return bobsHost.messages.size() == 1
                   ? bobsHost.messages[0].caption + "|" + bobsHost.messages[0].text
                   : std::string("messages: ") + std::to_string(bobsHost.messages.size());
    });
    EXPECT_EQ(told, "Corvane 95|shared.cor was saved, but its owner could not be kept: it "
                    "belonged to user 54321 and now belongs to user 54322.\n\nOthers who shared "
                    "the file may no longer be able to open it; the file's owner or the "
                    "administrator can give it back.");
    const FileAttributes now = AttributesOf(path);
    EXPECT_EQ(now.uid, bob);
    EXPECT_EQ(now.gid, family);
    EXPECT_EQ(now.mode, 0660u);
    EXPECT_EQ(ReadBytes(path).substr(0, 15), "corvane\r\r\n4242\r");
}
