// The program ended from outside: logout, SIGTERM, SIGHUP. And the start that opens files.
#include "account/account_window.h"
#include "account/recovery_file.h"
#include "model/account_file.h"
#include "model/account_lock.h"
#include "platform/qt_unix_signals.h"
#include "program/commands.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "shell/qt_command_line.h"
#include "support/child_process.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>

using namespace corvane;
using corvane::test::ChildProcess;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// Each test gets a new temporary folder, a scripted host that records messages and hands out
// queued answers and file choices, and a shown frame built over them; ended counts the end
// callback instead of letting the program quit.
class SessionEndTest : public ::testing::Test {
protected:
    // configDirectory is set before the frame is built, with a slash appended to the folder, so
    // program files such as Comments.ini and Recent.ini land under dir, where the tests read them.
    void SetUp() override {
        test::TestApp();
        program.configDirectory = dir.path().string() + "/";
        frame = std::make_unique<CorvaneFrame>(program, host, options());
        frame->resize(900, 600);
        frame->show();
    }

    // The end of the program is counted, not done: the tests' own event loops go on.
    FrameOptions options(int splash = 0) {
        // The splash value is passed through as given (0 here, 3000 and 10000 in the splash
        // tests); the callback only increments ended, so a test can check the end ran exactly
        // once.
        return FrameOptions{splash, false, [this] { ++ended; }};
    }

    // EXPECT, not ASSERT, since GoogleTest's ASSERT macros need a function returning void. Entry i
    // carries the strings 100+i and 2+i, so the default three entries carry 100 to 102 and 2 to 4.
    std::string account(const std::string& name, int entries = 3) {
        DLL<Entry> list;
        for (int i = 0; i < entries; ++i)
            list.Insert(0, MakeEntry(Check, std::to_string(100 + i), "1", std::to_string(2 + i),
                                     "2026", "Rent", "4500"));
        const std::string path = dir.file(name);
        EXPECT_EQ(WriteAccountFile(path, list, 500, "", 0), 1);
        return path;
    }

    // The queued choice is what the host hands to the file request of CmdOpen; processEvents lets
    // work queued by the opening run before the active window is read.
    AccountWindow* open(const std::string& path) {
        host.openChoices.push_back(
            FileChoice{path, std::filesystem::path(path).filename().string()});
        frame->onCommand(CmdOpen);
        QApplication::processEvents();
        return frame->activeAccountWindow();
    }

    // Deletes the first entry, as the user would.
    void editFirstEntry(AccountWindow* window) {
        // The selection is cleared both in the state and through CmdUnselectAll so the press
        // starts a fresh one; a y of rowHeight()+2 puts the press just below the top row band.
        window->state().selection.clear();
        frame->onCommand(CmdUnselectAll);
        window->pressAt(QPoint(5, window->rowHeight() + 2));
        window->releaseDrag();
        // With three entries in the account, two remain after this delete, the count the recovery
        // tests expect.
        frame->onCommand(CmdDelete);
        ASSERT_EQ(window->state().modified, 1);
    }

    // Members are destroyed in reverse order, so frame goes before the host, program and folder it
    // was built over.
    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
    int ended = 0;
};

} // namespace

// homeBytes is read before any edit, so the later comparison proves the end left the account file
// untouched; the added comment checks that the program's comment list is still written at an end
// by signal.
TEST_F(SessionEndTest, ASignalKeepsTheChangesBesideTheAccountAndFreesIt) {
    const std::string home = account("home.cor"), other = account("other.cor");
    const std::string homeBytes = ReadBytes(home);
    AccountWindow* edited = open(home);
    editFirstEntry(edited);
    open(other);
    ASSERT_TRUE(std::filesystem::exists(AccountLock::LockPathFor(home)));
    program.comments.InsertFirst("Dentist");

    frame->endBySignal();
    frame->endBySignal(); // a second signal meanwhile changes nothing
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ReadBytes(home), homeBytes); // never over the account
    EXPECT_EQ(RecoveryFilesOf(home), std::vector<std::string>{dir.file(".home.cor.recover")});
    EXPECT_TRUE(RecoveryFilesOf(other).empty()); // nothing unsaved there
    EXPECT_FALSE(std::filesystem::exists(AccountLock::LockPathFor(home)));
    EXPECT_FALSE(std::filesystem::exists(AccountLock::LockPathFor(other)));
    EXPECT_NE(ReadBytes(dir.path() / "Comments.ini").find("Dentist"), std::string::npos);
    EXPECT_TRUE(host.messages.size() <= 1u); // the delete's question only; none at the end
    // Destroying the first frame before building the second makes the reopen rely only on what was
    // left on disk.
    frame.reset();

    // The next opening offers the changes; Yes shows them unsaved.
    frame = std::make_unique<CorvaneFrame>(program, host, options());
    host.messages.clear();
    // Yes accepts the single Recover Changes question; the window then holds 2 entries and is
    // marked modified, and saving removes the recovery file.
    host.answers = {MessageAnswer::Yes};
    AccountWindow* again = open(home);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Recover Changes");
    EXPECT_EQ(again->state().entries.count(), 2);
    EXPECT_EQ(again->state().modified, 1);
    EXPECT_EQ(frame->statusText(1), "2 Transactions/2 Uncleared");
    frame->onCommand(CmdSave);
    EXPECT_TRUE(RecoveryFilesOf(home).empty());
}

// Asking is allowed, so commitSession behaves as closing does. Cancel returns false and keeps the
// window. Yes saves, closes every window, drops the lock and writes Recent.ini, and the file read
// back holds 2 entries.
TEST_F(SessionEndTest, LogoutAsksAsClosingDoesAndCancelKeepsTheSession) {
    const std::string home = account("home.cor");
    editFirstEntry(open(home));
    host.messages.clear();
    host.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(frame->commitSession(true));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Save current changes in home.cor?");
    EXPECT_EQ(frame->accountWindows().size(), 1);

    host.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(frame->commitSession(true));
    EXPECT_TRUE(frame->accountWindows().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(AccountLock::LockPathFor(home)));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Recent.ini"));
    DLL<Entry> list;
    Cents balance = 0;
    std::string password;
    int flag = 0;
    ASSERT_EQ(ReadAccountFile(host, home, list, balance, password, flag,
                              [](const std::string&) { return 1; }),
              1);
    EXPECT_EQ(list.count(), 2);
}

// With asking forbidden, commitSession returns true without a message and stores the change in one
// recovery file, leaving the window open until the end by signal.
TEST_F(SessionEndTest, ALogoutThatMayNotAskKeepsTheChangesBeside) {
    const std::string home = account("home.cor");
    editFirstEntry(open(home));
    host.messages.clear();
    EXPECT_TRUE(frame->commitSession(false));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(RecoveryFilesOf(home).size(), 1u);
    EXPECT_EQ(frame->accountWindows().size(), 1); // the session manager decides what comes next
    // The end that follows keeps the same changes in the same file, not a second one.
    frame->endBySignal();
    EXPECT_EQ(RecoveryFilesOf(home), std::vector<std::string>{dir.file(".home.cor.recover")});
    EXPECT_FALSE(std::filesystem::exists(AccountLock::LockPathFor(home)));
}

// raise runs the watcher's handler at once, but received arrives only through the event loop. The
// loop is therefore pumped in slices of up to 50 ms until both signals arrive or 5000 ms pass, and
// the order seen must match the order raised.
TEST(UnixSignalWatcher, ASignalArrivesAsAnEventNotAnEnd) {
    test::TestApp();
    std::vector<int> seen;
    {
        UnixSignalWatcher watcher({SIGHUP, SIGTERM});
        // Without installed handlers the default action of SIGHUP and SIGTERM would terminate the
        // test process.
        ASSERT_TRUE(watcher.installed());
        QObject::connect(&watcher, &UnixSignalWatcher::received,
                         [&seen](int number) { seen.push_back(number); });
        ::raise(SIGHUP);
        ::raise(SIGTERM);
        QElapsedTimer clock;
        clock.start();
        while (seen.size() < 2 && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(seen, (std::vector<int>{SIGHUP, SIGTERM}));
}

// Elapsed time must stay under 2500 ms while the splash value is 3000, so the file given after the
// program name on the command line opened without waiting out the splash. The 1 ms probe fires
// only while an event loop runs during startup.
TEST_F(SessionEndTest, StartedWithAFileItOpensAtOnceBesideTheSplash) {
    const std::string home = account("home.cor");
    frame = std::make_unique<CorvaneFrame>(program, host, options(3000));
    frame->show();
    frame->setFilesToOpen(FilesFromCommandLine({"corvane", QString::fromStdString(home)}));
    bool splashShown = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            splashShown = splashShown ||
                          (w->objectName() == QStringLiteral("EntranceDialog") && w->isVisible());
    });
    probe.start(1);
    QElapsedTimer clock;
    clock.start();
    frame->runStartupSequence();
    EXPECT_LT(clock.elapsed(), 2500);
    ASSERT_EQ(frame->accountWindows().size(), 1);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("EntranceDialog") && w->isVisible());
    (void)splashShown; // shown or not, it never held the file up
}

// Runs once with a key and once with a click, each with a new frame and splash value 10000. The
// zero-delay shot checks that the active modal widget is the splash, and staying under 5000 ms
// shows the input ended it early.
TEST_F(SessionEndTest, AKeyOrAClickEndsTheSplash) {
    for (bool key : {true, false}) {
        frame = std::make_unique<CorvaneFrame>(program, host, options(10000));
        frame->show();
        test::WhenModal([key](QWidget* splash) {
            EXPECT_EQ(splash->objectName(), QStringLiteral("EntranceDialog"));
            if (key)
                QTest::keyClick(splash, Qt::Key_Space);
            else
                QTest::mouseClick(splash, Qt::LeftButton);
        });
        bool splashSeen = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget())
                splashSeen = modal->objectName() == QStringLiteral("EntranceDialog");
        });
        QElapsedTimer clock;
        clock.start();
        frame->runStartupSequence();
        EXPECT_TRUE(splashSeen) << (key ? "key" : "click");
        EXPECT_LT(clock.elapsed(), 5000) << (key ? "key" : "click");
    }
}

// The real program, ended with a signal.
// After a logout that may not ask, the close that the session manager's end brings asks
// nothing: the changes are in the recovery file (brought up to date), offered at the next
// opening as the account's own.
TEST_F(SessionEndTest, AfterALogoutThatMayNotAskTheEndAsksNothing) {
    // Two deletes come around commitSession(false), so a reopened window holding 1 of the 3
    // entries proves the close rewrote the recovery file after the session save.
    const std::string home = account("home.cor");
    AccountWindow* window = open(home);
    editFirstEntry(window);
    ASSERT_TRUE(frame->commitSession(false));
    editFirstEntry(window); // a change after the save of the session
    host.messages.clear();
    EXPECT_TRUE(frame->close());
    // GoogleTest evaluates the streamed text only when the expectation fails, that is when a
    // message exists, so messages[0] is then an existing element.
    EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
    EXPECT_TRUE(frame->accountWindows().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(AccountLock::LockPathFor(home)));
    ASSERT_EQ(RecoveryFilesOf(home), std::vector<std::string>{dir.file(".home.cor.recover")});

    // The next start offers both changes as the account's own unsaved changes.
    frame = std::make_unique<CorvaneFrame>(program, host, options());
    frame->show();
    host.answers = {MessageAnswer::Yes};
    AccountWindow* again = open(home);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("Save keeps them in the account"), std::string::npos);
    EXPECT_EQ(again->state().entries.count(), 1);
    EXPECT_FALSE(again->state().recoveredCopy);
    // Closed without saving (No): the changes are thrown away, and so is their recovery.
    host.answers = {MessageAnswer::No};
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(RecoveryFilesOf(home).empty());
}

// Changes kept in the data folder, because none could be written beside the account, are
// named at the next start, which offers to open the account.
TEST_F(SessionEndTest, ChangesKeptInTheDataFolderAreNamedAtTheNextStart) {
    // The nine folders take .home.cor.recover and .home.cor.recover.2 to .9 beside the account, so
    // the end must keep the changes in the data folder. The next frame names that file first, and
    // the two Yes answers open one window with the 2 entries left.
    std::filesystem::create_directory(dir.path() / "accounts");
    const std::string home = account("accounts/home.cor");
    // Every name taken (by folders, which are no recoveries to offer).
    for (int n = 1; n <= 9; ++n)
        std::filesystem::create_directory(dir.file("accounts/.home.cor.recover") +
                                          (n == 1 ? std::string() : "." + std::to_string(n)));
    editFirstEntry(open(home));
    frame->endBySignal();
    const std::string kept = dir.file(".home.cor.recover");
    ASSERT_TRUE(std::filesystem::exists(kept));

    frame = std::make_unique<CorvaneFrame>(program, host, options());
    frame->show();
    host.messages.clear();
    host.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    frame->tellAboutRecoveriesKeptApart();
    ASSERT_GE(host.messages.size(), 2u);
    EXPECT_NE(host.messages[0].text.find("could not be kept beside the account, so they were "
                                         "kept in Corvane's data folder"),
              std::string::npos)
        << host.messages[0].text;
    ASSERT_EQ(frame->accountWindows().size(), 1);
    EXPECT_EQ(frame->accountWindows()[0]->state().entries.count(), 2);
}

// Runs the built program as a child once per signal, with the account path, offscreen Qt, leak
// reports off and the temporary folder as working directory. The lock is polled 600 times at 50
// ms, 30 s in all.
TEST(SessionEndProcess, SigtermAndSighupFreeTheAccountAndKeepTheProgramFiles) {
    for (int number : {SIGTERM, SIGHUP}) {
        TempDir dir;
        DLL<Entry> list;
        list.Insert(0, MakeEntry(Check, "101", "1", "2", "2026", "Rent", "4500"));
        const std::string home = dir.file("home.cor");
        ASSERT_EQ(WriteAccountFile(home, list, 500, "", 0), 1);
        WriteBytes(dir.path() / "Reminder.ini", "0\r\n5 10 2026 5 15 2026 . Rent\r\n");
        ChildProcess program({CORVANE_PROGRAM, home},
                             {"QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"},
                             dir.path().string());
        ASSERT_TRUE(program.started());
        const std::string lock = AccountLock::LockPathFor(home);
        for (int i = 0; i < 600 && !std::filesystem::exists(lock); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(std::filesystem::exists(lock)) << "the account never opened";
        // Meanwhile another copy adds a reminder.
        WriteBytes(dir.path() / "Reminder.ini",
                   "0\r\n6 1 2026 6 3 2026 . Car\r\n5 10 2026 5 15 2026 . Rent\r\n");
        program.signal(number);
        const int status = program.wait(30000);
        // WIFEXITED with exit status 0 shows the handled signal led to a normal exit rather than
        // the process being killed by it.
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status << " for signal " << number;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_FALSE(std::filesystem::exists(lock));
        EXPECT_NE(ReadBytes(dir.path() / "Recent.ini").find(home), std::string::npos);
        // Reminder.ini was rewritten after start-up, so finding exactly that text shows the
        // program did not write back the list it read when starting.
        EXPECT_EQ(ReadBytes(dir.path() / "Reminder.ini"),
                  "0\r\n6 1 2026 6 3 2026 . Car\r\n5 10 2026 5 15 2026 . Rent\r\n");
        EXPECT_TRUE(RecoveryFilesOf(home).empty()); // nothing was changed
    }
}
