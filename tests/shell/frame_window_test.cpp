/*
 * Drives the main frame window through its commands, with a scripted host answering in place of
 * dialogs and message boxes. Each test gets a fresh config folder, writes small account files and
 * Recent.ini into it, and builds the frame. It then checks menus, toolbar states, status-bar text,
 * messages and files on disk. A test that expects a question queues the host's answers or file
 * choices before issuing the command that consumes them. The tests cover startup, opening,
 * switching between account windows, saving, closing, exit, menu accessibility and keyboard focus.
 */
#include "account/account_window.h"
#include "model/account_file.h"
#include "program/commands.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "shell/qt_command_line.h"
#include "shell/qt_shortcut_menu.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QTest>

#include "support/test_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ReadBytes;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// Reaches what a menu draws for an item.
struct DrawnMenu : ShortcutMenu {
    using ShortcutMenu::initStyleOption;
};

// Makes sure the shared QApplication exists before any widget is built.
QApplication& App() {
    return corvane::test::TestApp();
}

// A frame over a fresh config folder, with scripted message boxes and no splash delay.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        // Points the program's files (Recent.ini, Comments.ini, Reminder.ini) at the temporary
        // folder, so each test starts with none of them and can inspect what gets written.
        program.configDirectory = dir.path().string() + "/";
    }

    CorvaneFrame& makeFrame() {
        // The file menu already lists the recent files once the frame exists, so a test that needs
        // Recent.ini writes it before calling this.
        frame = std::make_unique<CorvaneFrame>(program, host, FrameOptions{0, false, {}});
        return *frame;
    }

    // Writes an account of `entries` uncleared checks, each dated 1/2/1996 for 100 cents, with a
    // starting balance of 500 cents. WriteAccountFile returns 1 on success.
    std::string account(const std::string& name, int entries = 1) {
        DLL<Entry> list;
        for (int i = 0; i < entries; ++i)
            list.Insert(0, MakeEntry(Check, std::to_string(100 + i), "1", "2", "1996", "x", "100"));
        std::string path = dir.file(name);
        EXPECT_EQ(WriteAccountFile(path, list, 500, "", 0), 1);
        return path;
    }

    // Writes Recent.ini as pairs of CRLF-ended lines, file name then full path. This is the same
    // layout the frame writes back on a completed exit.
    void writeRecent(const std::vector<std::string>& paths) {
        std::string text;
        for (const std::string& p : paths)
            text += std::filesystem::path(p).filename().string() + "\r\n" + p + "\r\n";
        WriteBytes(dir.path() / "Recent.ini", text);
    }

    // Queues the choice the scripted open dialog will return, then runs Open, which consumes it.
    void open(const std::string& path) {
        host.openChoices.push_back(
            FileChoice{path, std::filesystem::path(path).filename().string()});
        frame->onCommand(CmdOpen);
    }

    QStringList menuBarLabels() {
        QStringList labels;
        for (QAction* a : frame->menuBar()->actions())
            labels << a->text();
        return labels;
    }

    QStringList fileMenuLabels() {
        QMenu* file = frame->menuBar()->actions().front()->menu();
        QStringList labels;
        for (QAction* a : file->actions())
            labels << (a->isSeparator() ? QStringLiteral("-") : ShortcutMenu::ShownText(a));
        return labels;
    }

    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
};

} // namespace

TEST_F(FrameTest, StartsWithTheFrameMenuAndOnlyFrameButtonsEnabled) {
    makeFrame();
    EXPECT_EQ(frame->windowTitle(), "Corvane 95");
    EXPECT_FALSE(frame->accountMenuInUse());
    EXPECT_EQ(menuBarLabels(), (QStringList{"&File", "&Tools", "&Settings", "&Help"}));
    EXPECT_EQ(fileMenuLabels(), (QStringList{"&New...", "&Open...", "-", "&Exit"}));
    EXPECT_EQ(frame->statusText(0), "Ready");
    // Entries with command 0 are skipped. Every other button's tooltip must equal TooltipText for
    // its command.
    for (const ToolbarEntry& entry : ToolbarTable()) {
        if (entry.command == 0)
            continue;
        // With no account open, only the buttons that need no account are enabled.
        bool expected = entry.command == CmdNew || entry.command == CmdOpen ||
                        entry.command == CmdCalendar || entry.command == CmdCalculator ||
                        entry.command == CmdHelp;
        EXPECT_EQ(frame->toolbarAction(entry.command)->isEnabled(), expected) << entry.command;
        EXPECT_EQ(frame->toolbarAction(entry.command)->toolTip().toStdString(),
                  TooltipText(entry.command));
    }
    // The account menu waits grayed for an account.
    for (int id : {CmdSave, CmdSaveAs, CmdPrint, CmdUndo, CmdUndoPurge, CmdPurge, CmdPaste, CmdCut,
                   CmdCopy, CmdDelete, CmdSelectAll, CmdUnselectAll})
        EXPECT_FALSE(frame->accountMenuAction(id)->isEnabled()) << id;
}

TEST_F(FrameTest, AccountMenuLabelsAreExact) {
    makeFrame();
    // Labels include the tab and shortcut exactly as shown, and the trailing space on
    // "Chronological " is kept. The account menu's About label differs from the frame menu's,
    // checked below.
    const std::pair<int, const char*> labels[] = {
        {CmdPrint, "&Print...\tCtrl+P"},
        {CmdUndoPurge, "&Undo PURGE\tAlt+z"},
        {CmdDelete, "De&lete\tDel"},
        {CmdPurge, "Purge\tAlt+p"},
        {CmdSortChronological, "Chronological "},
        {CmdAbout, "&About Corvane..."},
        {CmdPassword, "Pass&word..."},
    };
    for (const auto& [id, label] : labels)
        EXPECT_EQ(ShortcutMenu::ShownText(frame->accountMenuAction(id)), label);
    EXPECT_EQ(ShortcutMenu::ShownText(frame->frameMenuAction(CmdAbout)), "&About Corvane 95...");
}

// A screen reader names an item by its label and reads its shortcut as the accelerator.
TEST_F(FrameTest, MenuItemsAreNamedByTheirLabelWithTheShortcutAsAccelerator) {
    makeFrame();
    struct Item {
        int id;
        const char* shown; // as the menu draws it
        const char* name;
        const char* accelerator;
    };
    const Item items[] = {
        {CmdCopy, "C&opy\tCtrl+C", "Copy", "Ctrl+C"},
        {CmdUndoPurge, "&Undo PURGE\tAlt+z", "Undo PURGE", "Alt+Z"},
        {CmdDelete, "De&lete\tDel", "Delete", "Del"},
        {CmdPurge, "Purge\tAlt+p", "Purge", "Alt+P"},
        {CmdPrint, "&Print...\tCtrl+P", "Print...", "Ctrl+P"},
        {CmdSelectAll, "&Select All", "Select All", nullptr},
    };
    for (const Item& item : items) {
        QAction* action = frame->accountMenuAction(item.id);
        QMenu* menu = nullptr;
        // Finds which QMenu holds the action among the objects the action is attached to.
        for (QObject* owner : action->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(owner))
                menu = m;
        ASSERT_NE(menu, nullptr) << item.id;
        EXPECT_EQ(ShortcutMenu::ShownText(action), item.shown);
        QStyleOptionMenuItem option;
        option.initFrom(menu);
        auto* shortcutMenu = dynamic_cast<ShortcutMenu*>(menu);
        ASSERT_NE(shortcutMenu, nullptr);
        (shortcutMenu->*(&DrawnMenu::initStyleOption))(&option, action);
        EXPECT_EQ(option.text, item.shown) << "what the menu draws";
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(iface, nullptr);
        // The accessible child index is the action's index among the menu's actions.
        QAccessibleInterface* entry =
            iface->child(static_cast<int>(menu->actions().indexOf(action)));
        ASSERT_NE(entry, nullptr) << item.id;
        EXPECT_EQ(entry->role(), QAccessible::MenuItem);
        EXPECT_EQ(entry->text(QAccessible::Name), item.name);
        // The accelerator is read normalized, so "Alt+z" becomes "Alt+Z". An item without a
        // shortcut must not leak a tab-separated part into its accelerator.
        if (item.accelerator)
            EXPECT_EQ(entry->text(QAccessible::Accelerator), item.accelerator);
        else
            EXPECT_FALSE(entry->text(QAccessible::Accelerator).contains(QLatin1Char('\t')));
    }
}

TEST_F(FrameTest, NoRecentFilesMeansNoQuestion) {
    makeFrame();
    // Without Recent.ini, the startup sequence asks nothing and opens nothing.
    frame->runStartupSequence();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(frame->accountWindows().isEmpty());
}

TEST_F(FrameTest, RecentFilesFillBothFileMenusAndTheQuestionOpensTheFirst) {
    std::string first = account("first.cor"), second = account("second.cor");
    writeRecent({first, second});
    makeFrame();
    // Recent paths appear in full, between separators, after Open.
    EXPECT_EQ(fileMenuLabels(),
              (QStringList{"&New...", "&Open...", "-", QString::fromStdString(first),
                           QString::fromStdString(second), "-", "&Exit"}));
    // Answering No declines and opens nothing. The second run, answered Yes, opens the first
    // recent file.
    host.answers = {MessageAnswer::No};
    frame->runStartupSequence();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Would you like to open the last file on which you were working?");
    EXPECT_EQ(host.messages[0].caption, "Corvane 95");
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(frame->accountWindows().isEmpty());
    EXPECT_FALSE(frame->accountMenuInUse());

    host.answers = {MessageAnswer::Yes};
    frame->runStartupSequence();
    ASSERT_EQ(frame->accountWindows().size(), 1);
    EXPECT_EQ(frame->accountWindows()[0]->windowTitle(), "first.cor");
    EXPECT_TRUE(frame->accountMenuInUse());
    // One uncleared check gives one transaction and one uncleared.
    EXPECT_EQ(frame->statusText(1), "1 Transactions/1 Uncleared");
}

TEST_F(FrameTest, UnreadableRecentFileIsReportedAndLeavesTheMenus) {
    std::string good = account("good.cor");
    std::string gone = dir.file("gone.cor");
    writeRecent({good, gone});
    makeFrame();
    // Opens the second recent file, which was never written.
    frame->onCommand(CmdRecent2);
    EXPECT_TRUE(frame->accountWindows().isEmpty());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "Could not read file gone.cor!");
    EXPECT_EQ(host.messages.back().caption, "Corvane 95");
    // The unreadable file is removed from the menu's recent list; the readable one stays.
    EXPECT_EQ(fileMenuLabels(), (QStringList{"&New...", "&Open...", "-",
                                             QString::fromStdString(good), "-", "&Exit"}));
}

TEST_F(FrameTest, OpeningSwitchesMenusAndEntersTheRecentFile) {
    makeFrame();
    std::string path = account("home.cor", 3);
    open(path);
    ASSERT_EQ(frame->accountWindows().size(), 1);
    EXPECT_TRUE(frame->accountMenuInUse());
    EXPECT_EQ(menuBarLabels(), (QStringList{"&File", "&Edit", "E&ntries", "&Tools", "&Settings",
                                            "&Window", "&Help"}));
    EXPECT_TRUE(frame->accountMenuAction(CmdSave)->isEnabled());
    EXPECT_TRUE(frame->toolbarAction(CmdAddEntries)->isEnabled());
    EXPECT_TRUE(frame->accountMenuAction(CmdSortChronological)->isChecked());
    EXPECT_TRUE(fileMenuLabels().contains(QString::fromStdString(path)));
    // A new window sorts chronologically. Status field 2 shows the cleared balance: the 500-cent
    // start as 5.00, since no entry is cleared.
    EXPECT_EQ(frame->statusText(0), "Sorted Chronologically");
    EXPECT_EQ(frame->statusText(2), "Cleared: 5.00");

    frame->onCommand(CmdSortHighToLow);
    EXPECT_TRUE(frame->accountMenuAction(CmdSortHighToLow)->isChecked());
    EXPECT_FALSE(frame->accountMenuAction(CmdSortChronological)->isChecked());
    // Under any other sort, the cleared balance field is empty.
    EXPECT_EQ(frame->statusText(2), "");

    frame->onCommand(CmdClose);
    EXPECT_TRUE(frame->accountWindows().isEmpty());
    // Pending events are processed before the menus are checked, so anything the close left queued
    // has run.
    QApplication::processEvents();
    EXPECT_FALSE(frame->accountMenuInUse());
    EXPECT_EQ(frame->statusText(0), "Ready");
    EXPECT_FALSE(frame->toolbarAction(CmdSave)->isEnabled());
    EXPECT_FALSE(frame->toolbarAction(CmdAddEntries)->isEnabled());
}

// The commands follow the active window's own state: its selection, its undo, its sort order.
TEST_F(FrameTest, EachWindowBringsItsOwnCommandStates) {
    makeFrame();
    open(account("a.cor", 3));
    // Window a gets a selection and a high-to-low sort. Opening b afterwards makes a fresh window
    // the active one.
    frame->onCommand(CmdSelectAll);
    frame->onCommand(CmdSortHighToLow);
    open(account("b.cor", 3));
    struct Want {
        int command;
        bool inA, inB;
    };
    const Want wants[] = {{CmdCut, true, false},          {CmdCopy, true, false},
                          {CmdDelete, true, false},       {CmdUnselectAll, true, false},
                          {CmdSave, true, true},          {CmdAddEntries, true, true},
                          {CmdSortHighToLow, true, true}, {CmdUndo, false, false}};
    // Activates a subwindow and processes events, so the frame takes up that window's command
    // states.
    auto activate = [&](int index) {
        frame->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(frame->accountWindows()[index]->parentWidget()));
        QApplication::processEvents();
    };
    // Two rounds check that switching back to a restores its states after b's have taken over.
    for (int round = 0; round < 2; ++round) {
        activate(0);
        for (const Want& w : wants)
            EXPECT_EQ(frame->accountMenuAction(w.command)->isEnabled(), w.inA) << w.command;
        EXPECT_TRUE(frame->accountMenuAction(CmdSortHighToLow)->isChecked());
        activate(1);
        for (const Want& w : wants)
            EXPECT_EQ(frame->accountMenuAction(w.command)->isEnabled(), w.inB) << w.command;
        EXPECT_TRUE(frame->accountMenuAction(CmdSortChronological)->isChecked());
        EXPECT_FALSE(frame->accountMenuAction(CmdSortHighToLow)->isChecked());
    }
}

TEST_F(FrameTest, CloseAllStopsAtTheWindowThatRefuses) {
    makeFrame();
    for (const char* name : {"a.cor", "b.cor", "c.cor"}) {
        open(account(name));
        // Each window is marked modified, so closing it asks whether to save.
        frame->accountWindows().back()->state().modified = 1;
    }
    ASSERT_EQ(frame->accountWindows().size(), 3);
    host.messages.clear();
    // The windows are asked front to back: c (the active one), then b.
    host.answers = {MessageAnswer::No, MessageAnswer::Cancel};
    // No discards c's changes and closes it. Cancel on b stops the loop, so a is never asked and
    // closeAll returns false.
    EXPECT_FALSE(frame->closeAll());
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "Save current changes in c.cor?");
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(host.messages[1].text, "Save current changes in b.cor?");
    QStringList titles;
    for (AccountWindow* w : frame->accountWindows())
        titles << w->windowTitle();
    EXPECT_EQ(titles, (QStringList{"a.cor", "b.cor"}));
}

TEST_F(FrameTest, AFailedOpenLeavesOnlyTheFrameCommands) {
    makeFrame();
    // The open choice names a file that does not exist.
    host.openChoices.push_back(FileChoice{dir.file("missing.cor"), "missing.cor"});
    frame->onCommand(CmdOpen);
    EXPECT_TRUE(frame->accountWindows().isEmpty());
    for (int id : {CmdSave, CmdAddEntries, CmdGraph, CmdAudit, CmdSortChronological, CmdPaste})
        EXPECT_FALSE(frame->toolbarAction(id)->isEnabled()) << id;
    EXPECT_TRUE(frame->toolbarAction(CmdNew)->isEnabled());

    // With another account open, its commands stay on.
    open(account("a.cor"));
    // A second failed open, this time with a.cor already open.
    host.openChoices.push_back(FileChoice{dir.file("missing.cor"), "missing.cor"});
    frame->onCommand(CmdOpen);
    EXPECT_EQ(frame->accountWindows().size(), 1);
    EXPECT_TRUE(frame->toolbarAction(CmdSave)->isEnabled());
}

TEST_F(FrameTest, ExitAfterARefusalWritesNothing) {
    makeFrame();
    open(account("a.cor"));
    frame->accountWindows().back()->state().modified = 1;
    host.answers = {MessageAnswer::Cancel};
    // Cancel at the save question stops the exit. close returns false, and no program file is
    // written to the config folder.
    EXPECT_FALSE(frame->close());
    for (const char* file : {"Comments.ini", "Recent.ini", "Reminder.ini"})
        EXPECT_FALSE(std::filesystem::exists(dir.path() / file)) << file;
    EXPECT_EQ(frame->accountWindows().size(), 1);
}

TEST_F(FrameTest, CompletedExitWritesTheProgramFiles) {
    makeFrame();
    std::string path = account("a.cor");
    open(path);
    EXPECT_TRUE(frame->close());
    // The completed exit writes the opened file into Recent.ini as a name line and a path line,
    // and tells help to quit exactly once.
    EXPECT_EQ(ReadBytes(dir.path() / "Recent.ini"), "a.cor\r\n" + path + "\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Comments.ini"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Reminder.ini"));
    EXPECT_EQ(host.helpQuits, 1);
}

TEST_F(FrameTest, SaveWritesTheAccountAndAFailedSaveKeepsItModified) {
    makeFrame();
    std::string path = account("a.cor", 2);
    open(path);
    AccountWindow* window = frame->accountWindows().back();
    window->state().modified = 1;
    window->state().startingBalance = 777;
    // Save clears the modified flag and writes the new starting balance into the file's opening
    // bytes.
    frame->onCommand(CmdSave);
    EXPECT_EQ(window->state().modified, 0);
    EXPECT_EQ(ReadBytes(path).substr(0, 14), "corvane\r\r\n777\r");

    // Points the window at a folder that does not exist, so the write fails.
    window->state().path = dir.file("missing-folder/a.cor");
    window->state().modified = 1;
    host.messages.clear();
    frame->onCommand(CmdSave);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Could not write file a.cor");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(window->state().modified, 1);
}

TEST_F(FrameTest, SaveAsEntersTheNewNameInRecentFiles) {
    makeFrame();
    open(account("a.cor"));
    std::string copy = dir.file("copy.cor");
    host.saveChoices.push_back(FileChoice{copy, "copy.cor"});
    frame->onCommand(CmdSaveAs);
    EXPECT_EQ(frame->accountWindows().back()->windowTitle(), "copy.cor");
    EXPECT_TRUE(std::filesystem::exists(copy));
    // Save As asks the dialog to confirm before overwriting.
    EXPECT_TRUE(host.fileRequests.back().promptOverwrite);
    const QStringList labels = fileMenuLabels();
    const qsizetype print = labels.indexOf(QStringLiteral("&Print...\tCtrl+P"));
    ASSERT_GE(print, 0);
    // The new path appears in the file menu two items after Print.
    EXPECT_EQ(labels.value(print + 2), QString::fromStdString(copy)); // after a separator
}

TEST_F(FrameTest, TooltipOfAnUnknownButton) {
    // An unknown id yields a fixed message instead of a tooltip.
    EXPECT_EQ(TooltipText(999), "Invalid Button Index");
    EXPECT_EQ(TooltipText(CmdSortReverseChronological), "Sort Reverse Chronologically");
}

TEST_F(FrameTest, FilesNamedOnTheCommandLineOpenInPlaceOfTheRecentQuestion) {
    writeRecent({account("last.cor")});
    std::filesystem::create_directory(dir.path() / "my accounts");
    const std::string accented = account("my accounts/Épargne.cor", 2);
    makeFrame();
    // Two files are named: the accented one exists under a folder with a space in its name, and
    // gone.cor does not exist.
    frame->setFilesToOpen(FilesFromCommandLine(
        {"corvane", QString::fromUtf8(accented), QString::fromStdString(dir.file("gone.cor"))}));
    frame->runStartupSequence();

    // No question; the named file opened under its own name, the missing one was reported.
    EXPECT_EQ(host.captions(), (std::vector<std::string>{"Error", "Corvane 95"}));
    EXPECT_EQ(host.messages.back().text, "Could not read file gone.cor!");
    ASSERT_EQ(frame->accountWindows().size(), 1);
    EXPECT_EQ(frame->accountWindows()[0]->windowTitle(), QStringLiteral("Épargne.cor"));
    EXPECT_EQ(frame->statusText(1), "2 Transactions/2 Uncleared");
    // Entered in the recent files as it is on disk, and shown readably.
    EXPECT_EQ(program.recentFiles.GetRecord(1)->path.str(), accented);
    EXPECT_TRUE(fileMenuLabels().contains(QString::fromUtf8(accented)));
}

// Tab and Shift+Tab from the register keep the keyboard on it: beyond it there is only the MDI
// area, where nothing visible would have the focus. Ctrl+Tab is left to the MDI area.
TEST_F(FrameTest, TabFromTheRegisterStaysOnSomethingVisible) {
    makeFrame();
    // The frame must be shown and active for key clicks to move the focus.
    frame->show();
    open(account("a.cor", 3));
    open(account("b.cor", 3));
    QApplication::setActiveWindow(frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    for (AccountWindow* window : frame->accountWindows()) {
        auto* view = window->findChild<QWidget*>(QStringLiteral("Register"));
        ASSERT_NE(view, nullptr);
        frame->findChild<QMdiArea*>()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        view->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }));
        // Tab, then Shift+Tab, then Tab again. After each press, the focus must still be on that
        // window's register.
        for (Qt::KeyboardModifiers shift : {Qt::NoModifier, Qt::ShiftModifier, Qt::NoModifier}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, shift);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused, view) << focused->metaObject()->className();
            EXPECT_TRUE(focused->isVisible());
        }
    }
}
