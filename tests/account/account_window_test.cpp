/*
 * Drives AccountWindow inside a real CorvaneFrame under a Qt test application. Each test writes an
 * account file, queues it as the host's open choice and issues CmdOpen. It then sends mouse, key,
 * scroll-bar and menu input, and checks the AccountState, which menu actions are enabled, the
 * status text and rendered pixels. The fixture points the program's config folder at a temporary
 * directory and picks a chronological display mode before the frame is built, so every window
 * opens with those settings.
 */
#include "account/account_window.h"
#include "model/account_file.h"
#include "program/commands.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;

namespace {

class AccountWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A QApplication must exist before any widget is created.
        test::TestApp();
        program.configDirectory = dir.path().string() + "/";
        program.settings.chronologicalDisplay = ChronologicalDisplay::ClearedAndUnclearedBalances;
        frame = std::make_unique<CorvaneFrame>(program, host, FrameOptions{0, false, {}});
        frame->resize(900, 600);
        // The frame is shown so that focus, grabs and popup menus behave as on screen.
        frame->show();
    }

    AccountWindow& open(int entries, const std::string& name = "sample.cor") {
        DLL<Entry> list;
        const char* payees[] = {"Rent", "Groceries", "Electric Co.", "Paycheck", "Cash"};
        for (int i = 1; i <= entries; ++i) {
            // Every fifth entry from i = 4 is a deposit and every multiple of 5 is an ATM
            // withdrawal. The rest are checks numbered 1000 + i. Entries with i >= entries - 3 are
            // uncleared, so four in all, which gives "40 Transactions/4 Uncleared" for 40 entries.
            int type = i % 5 == 4 ? Deposit : (i % 5 == 0 ? ATMWithdrawal : Check);
            list.Insert(list.count(),
                        MakeEntry(type, type == Check ? std::to_string(1000 + i) : "",
                                  std::to_string(1 + (i / 28) % 12), std::to_string(1 + i % 28),
                                  "2026", payees[i % 5], std::to_string(1500 + 37 * i),
                                  i < entries - 3 ? 1 : 0));
        }
        std::string path = dir.file(name);
        EXPECT_EQ(WriteAccountFile(path, list, 250000, "", 0), 1);
        // CmdOpen takes this queued choice in place of a file dialog.
        host.openChoices.push_back(FileChoice{path, name});
        frame->onCommand(CmdOpen);
        AccountWindow* window = frame->activeAccountWindow();
        EXPECT_NE(window, nullptr);
        // Resizing the subwindow fixes how many rows and columns are visible, so row positions are
        // predictable.
        window->parentWidget()->resize(760, 420);
        QApplication::processEvents();
        return *window;
    }

    QPoint rowCentre(AccountWindow& w, int row) {
        // Row 0 is the heading row. Row r's centre lies r row heights down plus half a row, 40
        // pixels in from the left.
        return QPoint(40, row * w.rowHeight() + w.rowHeight() / 2);
    }

    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
};

} // namespace

TEST_F(AccountWindowTest, ScreenshotOfASampleRegister) {
    AccountWindow& w = open(40);
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, rowCentre(w, 3));
    QApplication::processEvents();
    QImage shot = frame->grab().toImage();
    // CORVANE_ARTIFACTS is a build-time folder; the screenshot is kept there for inspection.
    QDir().mkpath(QStringLiteral(CORVANE_ARTIFACTS));
    ASSERT_TRUE(shot.save(QStringLiteral(CORVANE_ARTIFACTS "/register.png")));
    // The heading band is drawn in the default blue somewhere across the top of the view.
    QImage view = w.view()->grab().toImage();
    EXPECT_EQ(view.pixelColor(5, w.rowHeight() / 2), QColor(0, 0, 150));
    EXPECT_EQ(frame->statusText(1), "40 Transactions/4 Uncleared");
}

TEST_F(AccountWindowTest, TheFocusedRowIsOutlinedTwoPixelsWide) {
    AccountWindow& w = open(10);
    w.view()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(w.currentEntry(), 1);
    const QImage view = w.view()->grab().toImage();
    // Row 1 is compared with row 3 because rows alternate colours, so rows two apart share a band.
    const int h = w.rowHeight(), top = h; // the first entry's row, under the headings
    // Against the same pixels of row 3 (the same band of the striping): the outline's two rows
    // and two columns are drawn, the row's inside is not.
    for (int x : {view.width() / 2, view.width() / 3}) {
        EXPECT_NE(view.pixelColor(x, top), view.pixelColor(x, top + 2 * h)) << x;
        EXPECT_NE(view.pixelColor(x, top + 1), view.pixelColor(x, top + 1 + 2 * h)) << x;
        EXPECT_NE(view.pixelColor(x, top + h - 2), view.pixelColor(x, top + 3 * h - 2)) << x;
    }
    for (int x : {0, 1})
        EXPECT_NE(view.pixelColor(x, top + h / 2), view.pixelColor(x, top + h / 2 + 2 * h)) << x;
    // Two pixels in from the left and two down, the row's inside matches row 3, so the outline is
    // exactly two pixels wide.
    EXPECT_EQ(view.pixelColor(2, top + 2), view.pixelColor(2, top + 2 + 2 * h));
}

TEST_F(AccountWindowTest, ClicksSelectAndTheMenusFollow) {
    AccountWindow& w = open(10);
    EXPECT_FALSE(frame->accountMenuAction(CmdCopy)->isEnabled());
    // Clicking the heading row selects nothing, and Copy stays disabled without a selection.
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, rowCentre(w, 0)); // heading row
    EXPECT_EQ(w.state().selection.count(), 0);
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, rowCentre(w, 2));
    EXPECT_EQ(w.state().selection.count(), 1);
    EXPECT_EQ(w.state().entries.Get(2).selected, 1);
    EXPECT_TRUE(frame->accountMenuAction(CmdCopy)->isEnabled());
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, rowCentre(w, 2)); // deselects it again
    EXPECT_EQ(w.state().selection.count(), 0);
    EXPECT_FALSE(frame->accountMenuAction(CmdCopy)->isEnabled());
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, rowCentre(w, 2));
    frame->onCommand(CmdUnselectAll);
    EXPECT_EQ(w.state().selection.count(), 0);
    EXPECT_FALSE(frame->accountMenuAction(CmdCopy)->isEnabled());
    frame->onCommand(CmdSelectAll);
    EXPECT_EQ(w.state().selection.count(), 10);
}

TEST_F(AccountWindowTest, DraggingSelectsTheRowsPassedOver) {
    AccountWindow& w = open(20);
    QTest::mousePress(w.view(), Qt::LeftButton, {}, rowCentre(w, 5));
    // The move carries the left button in its button state, so the view treats it as a drag from
    // row 5 and selects rows 5 to 8 inclusive.
    QMouseEvent move(QEvent::MouseMove, rowCentre(w, 8), w.view()->mapToGlobal(rowCentre(w, 8)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.view(), &move);
    QTest::mouseRelease(w.view(), Qt::LeftButton, {}, rowCentre(w, 8));
    std::vector<int> selected;
    for (int p = 1; p <= w.state().entries.count(); ++p)
        if (w.state().entries.Get(p).selected)
            selected.push_back(p);
    EXPECT_EQ(selected, (std::vector<int>{5, 6, 7, 8}));
}

TEST_F(AccountWindowTest, KeysScrollAndOthersDoNothing) {
    AccountWindow& w = open(100);
    QTest::keyClick(w.view(), Qt::Key_Down);
    QTest::keyClick(w.view(), Qt::Key_Down);
    // Each Down key scrolls one row, and the vertical bar follows the state.
    EXPECT_EQ(w.state().vScrollPos, 2);
    EXPECT_EQ(w.verticalBar()->value(), 2);
    for (Qt::Key ignored : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_PageUp})
        QTest::keyClick(w.view(), ignored);
    EXPECT_EQ(w.state().vScrollPos, 2);
    QTest::keyClick(w.view(), Qt::Key_Home);
    EXPECT_EQ(w.state().vScrollPos, 0);
    QTest::keyClick(w.view(), Qt::Key_Right);
    // Horizontal scrolling moves 4 pixels for each scroll unit.
    EXPECT_EQ(w.state().hPixelOffset, w.state().hScrollPos * 4);
}

TEST_F(AccountWindowTest, ScrollBarTrackingMovesTheView) {
    AccountWindow& w = open(100);
    w.verticalBar()->setSliderPosition(30);
    // triggerAction raises the same action signal a user drag would, so the view follows the
    // slider.
    w.verticalBar()->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(w.state().vScrollPos, 30);
    w.verticalBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(w.state().vScrollPos, 0);
}

TEST_F(AccountWindowTest, MainPageSettingsRedisplayTheActiveWindow) {
    AccountWindow& w = open(5);
    program.settings.chronologicalDisplay = ChronologicalDisplay::ClearedBalancesAndComments;
    // The window rereads the program settings only on CmdRedisplay.
    w.onCommand(CmdRedisplay);
    EXPECT_EQ(w.geometry().display.clearedAndComments, true);
}

TEST_F(AccountWindowTest, ToolbarShowsTheStripImages) {
    QPixmap strip(QStringLiteral(":/cortb.xpm"));
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.size(), QSize(240, 16));
    EXPECT_FALSE(frame->toolbarAction(CmdSave)->icon().isNull());
}

TEST_F(AccountWindowTest, DeleteKeyAndUndoThroughTheWindow) {
    AccountWindow& w = open(10);
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, rowCentre(w, 2));
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, rowCentre(w, 5));
    host.answers = {MessageAnswer::Ok};
    QTest::keyClick(w.view(), Qt::Key_Delete);
    // Deleting a selection first asks for confirmation, and the queued Ok lets it go ahead.
    EXPECT_EQ(host.messages.back().caption, "Just Checking");
    EXPECT_EQ(w.state().entries.count(), 8);
    EXPECT_EQ(w.state().modified, 1);
    // The two deleted rows were cleared ones (i < 7 of 10), so the uncleared count stays at 4.
    EXPECT_EQ(frame->statusText(1), "8 Transactions/4 Uncleared");
    EXPECT_TRUE(frame->accountMenuAction(CmdUndo)->isEnabled());
    frame->onCommand(CmdUndo);
    EXPECT_EQ(w.state().entries.count(), 10);
    EXPECT_FALSE(frame->accountMenuAction(CmdUndo)->isEnabled());
}

TEST_F(AccountWindowTest, CopyThenPasteIntoAnotherAccount) {
    AccountWindow& first = open(4);
    frame->onCommand(CmdSelectAll);
    frame->onCommand(CmdCopy);
    // Copying leaves the source account unchanged, while Paste becomes enabled.
    EXPECT_EQ(first.state().modified, 0);
    EXPECT_TRUE(frame->accountMenuAction(CmdPaste)->isEnabled());
    AccountWindow& second = open(2, "second.cor");
    frame->onCommand(CmdPaste);
    // The second open makes its window active, so the four copied entries are added to its two.
    EXPECT_EQ(second.state().entries.count(), 6);
    EXPECT_EQ(second.state().modified, 1);
    EXPECT_EQ(second.state().selection.count(), 0);
}

TEST_F(AccountWindowTest, RightClickTogglesClearedStatus) {
    AccountWindow& w = open(6);
    const int before = w.state().entries.Get(2).cleared;
    // The context menu runs its own event loop, so this zero-delay timer is what inspects it. It
    // triggers the menu's only action and closes the menu before mouseClick returns.
    QTimer::singleShot(0, [&] {
        // The row is highlighted while the menu is open.
        QImage view = w.view()->grab().toImage();
        // A pixel near the right edge of row 2 must be black while the menu is open.
        EXPECT_EQ(view.pixelColor(view.width() - 4, rowCentre(w, 2).y()), QColor(Qt::black));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().first()->text(), "Toggle Cleared Status");
        menu->actions().first()->trigger();
        menu->close();
    });
    QTest::mouseClick(w.view(), Qt::RightButton, {}, rowCentre(w, 2));
    EXPECT_EQ(w.contextPosition(), 2);
    EXPECT_EQ(w.state().entries.Get(2).cleared, before ? 0 : 1);
    EXPECT_EQ(w.state().modified, 1);
    // The heading row opens nothing.
    QTest::mouseClick(w.view(), Qt::RightButton, {}, rowCentre(w, 0));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
