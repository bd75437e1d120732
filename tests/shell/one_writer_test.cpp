/*
 * Checks that an account file has one writer at a time, driving a real CorvaneFrame whose file and
 * message dialogs are answered by a ScriptedHost. Each test writes small account files into a
 * temporary folder and opens them by queuing a file choice and sending the Open command. The tests
 * cover reopening an open account in its existing window and refusing a new name or Save As target
 * that another window holds. They also cover opening read-only while another process holds the
 * lock, and asking before overwriting a file changed on disk.
 */
#include "account/account_window.h"
#include "model/account_file.h"
#include "program/commands.h"
#include "program/new_account_form.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "support/lock_holder.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace corvane;
using corvane::test::LockHolderProcess;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// One account, one writer, through the real frame.
class OneWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApp();
        program.configDirectory = dir.path().string() + "/";
        // The configuration folder is set before the frame is built, so the frame's program works
        // in the temporary folder.
        frame = std::make_unique<CorvaneFrame>(program, host, FrameOptions{0, false, {}});
        frame->resize(900, 650);
        frame->show();
    }

    // Writes an account file with one check entry under the given name in the temporary folder and
    // returns its full path; the test fails unless the writer returns 1.
    std::string account(const std::string& name) {
        DLL<Entry> list;
        list.Insert(0, MakeEntry(Check, "101", "1", "2", "1996", "x", "100"));
        std::string path = dir.file(name);
        EXPECT_EQ(WriteAccountFile(path, list, 500, "", 0), 1);
        return path;
    }

    // Queues the path and its file name as the host's next open-dialog answer, then sends Open.
    // Processing events afterwards lets work queued by the command finish before the test looks at
    // the active window.
    void open(const std::string& path) {
        host.openChoices.push_back(
            FileChoice{path, std::filesystem::path(path).filename().string()});
        frame->onCommand(CmdOpen);
        QApplication::processEvents();
    }

    QString activeTitle() {
        AccountWindow* w = frame->activeAccountWindow();
        return w ? w->windowTitle() : QString();
    }

    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
};

} // namespace

TEST_F(OneWriterTest, OpeningAnOpenAccountBringsItsWindowToTheFront) {
    const std::string home = account("home.cor");
    const std::string other = account("other.cor");
    std::filesystem::create_directories(dir.path() / "sub");
    // The sub folder and the link give two more spellings of home.cor's path that must lead to the
    // same window.
    std::filesystem::create_symlink(home, dir.path() / "link.cor");
    open(home);
    open(other);
    ASSERT_EQ(frame->accountWindows().size(), 2);
    AccountWindow* first = frame->accountWindows()[0];

    struct Way {
        const char* what;
        std::function<void()> run;
    };
    // Each way names home.cor again while other.cor is in front, and each must bring the first
    // window forward without opening a third or leaving an open-existing request set. The second
    // recent-file item is home.cor, because other.cor was opened after it.
    const Way ways[] = {
        {"the same path", [&] { open(home); }},
        {"a path through ..", [&] { open(dir.file("sub/../home.cor")); }},
        {"a link", [&] { open(dir.file("link.cor")); }},
        {"a recent-file item", [&] { frame->onCommand(CmdRecent2); }},
        {"the reopen question",
         [&] {
             // home.cor is the newest recent file again after opening it from the list.
             host.answers = {MessageAnswer::Yes};
             frame->runStartupSequence();
         }},
    };
    for (const Way& way : ways) {
        // An account window sits inside a QMdiSubWindow, its parent widget, which is what the MDI
        // area activates.
        frame->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(frame->accountWindows()[1]->parentWidget()));
        ASSERT_EQ(activeTitle(), "other.cor");
        if (std::string(way.what) == "the reopen question")
            program.recentFiles.EnterFile("home.cor", home);
        way.run();
        EXPECT_EQ(frame->accountWindows().size(), 2) << way.what;
        EXPECT_EQ(frame->activeAccountWindow(), first) << way.what;
        EXPECT_FALSE(program.openRequest.openExisting) << way.what;
    }
}

TEST_F(OneWriterTest, ANewAccountNameOpenInAnotherWindowIsRefused) {
    NewAccountForm form(host, program.configDirectory);
    // The callback reports a path as in use when the frame has a window for it, which is how the
    // form learns of unsaved accounts.
    form.pathInUse = [&](const std::string& path) {
        return frame->accountWindowFor(path) != nullptr;
    };
    // An unsaved new account holds its name although nothing is on disk.
    program.openRequest.openExisting = false;
    program.openRequest.title = "Savings";
    program.openRequest.startingBalance = 0;
    host.answers = {};
    auto* window = new AccountWindow(*frame);
    QMdiSubWindow* sub = frame->mdiArea()->addSubWindow(window);
    ASSERT_TRUE(window->create());
    sub->show();
    form.name = "Savings";
    form.balance = "0";
    EXPECT_FALSE(form.ok());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "An account with this name is already open in another "
                                         "window.  Please choose another name.");
    EXPECT_EQ(host.messages.back().caption, "Account Name Error");
    // The refusal puts the focus back on the name field.
    EXPECT_EQ(form.focus(), NewAccountForm::kNameId);
    form.name = "Checking";
    EXPECT_TRUE(form.ok());
}

TEST_F(OneWriterTest, SaveAsOntoAnotherWindowsFileIsRefused) {
    const std::string a = account("a.cor");
    const std::string b = account("b.cor");
    const std::string before = ReadBytes(a);
    open(a);
    open(b);
    // Changing the balance gives the window something to save.
    frame->activeAccountWindow()->state().startingBalance = 1;
    host.saveChoices.push_back(FileChoice{a, "a.cor"});
    frame->onCommand(CmdSaveAs);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().caption, "Account In Use");
    // a.cor is byte for byte as before, and b.cor's window stays in front.
    EXPECT_EQ(ReadBytes(a), before);
    EXPECT_EQ(activeTitle(), "b.cor");
}

TEST_F(OneWriterTest, ASecondCopyOpensReadOnlyWithSaveGrayed) {
    const std::string path = account("home.cor");
    const std::string before = ReadBytes(path);
    // A separate process holds the account's lock for as long as it runs.
    LockHolderProcess other(path);
    ASSERT_TRUE(other.locked());
    open(path); // the default answer: read-only
    ASSERT_EQ(frame->accountWindows().size(), 1);
    EXPECT_EQ(host.messages.back().caption, "Account In Use");
    EXPECT_EQ(activeTitle(), "home.cor [Read-Only]");
    // Save is grayed in both the menu and the toolbar, but Save As stays available so the data can
    // go to another file.
    EXPECT_FALSE(frame->accountMenuAction(CmdSave)->isEnabled());
    EXPECT_FALSE(frame->toolbarAction(CmdSave)->isEnabled());
    EXPECT_TRUE(frame->accountMenuAction(CmdSaveAs)->isEnabled());
    frame->onCommand(CmdSave);
    // Sending Save anyway leaves the file untouched.
    EXPECT_EQ(ReadBytes(path), before);

    // Cancel opens nothing and leaves the menus as they were.
    host.choiceAnswers = {2};
    frame->onCommand(CmdClose);
    open(path);
    EXPECT_TRUE(frame->accountWindows().isEmpty());
    EXPECT_FALSE(frame->toolbarAction(CmdSave)->isEnabled());

    // Once the other copy has gone (even by a crash), the account opens as usual.
    other.kill();
    host.messages.clear();
    open(path);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(activeTitle(), "home.cor");
    // Without the other process the window is writable again, so Save is enabled.
    EXPECT_TRUE(frame->accountMenuAction(CmdSave)->isEnabled());
    // Closing the window removes the lock.
    frame->onCommand(CmdClose);
    EXPECT_FALSE(std::filesystem::exists(AccountLock::LockPathFor(path)));
}

TEST_F(OneWriterTest, SaveAsksWhenTheFileChangedOnDisk) {
    const std::string path = account("home.cor");
    open(path);
    AccountWindow* w = frame->activeAccountWindow();
    w->state().startingBalance = 4321;
    w->state().modified = 1;
    // Another writer's content, in the file's CR CR LF line style, replaces the file after it was
    // opened here.
    const std::string theirs = "corvane\r\r\n999\r\r\n";
    WriteBytes(path, theirs);
    host.choiceAnswers = {1}; // Cancel
    frame->onCommand(CmdSave);
    EXPECT_EQ(host.messages.back().caption, "File Changed on Disk");
    EXPECT_EQ(ReadBytes(path), theirs);
    // Cancelling keeps their file and leaves the window marked as modified.
    EXPECT_EQ(w->state().modified, 1);
    host.choiceAnswers = {0}; // Overwrite
    frame->onCommand(CmdSave);
    // The second line now holds this window's 4321 where theirs had 999.
    EXPECT_EQ(ReadBytes(path).substr(0, 15), "corvane\r\r\n4321\r");
    EXPECT_EQ(w->state().modified, 0);
}
