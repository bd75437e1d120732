/*
 * Exercises how the frame places, cascades, measures and scrolls account windows. Two tests call
 * the pure box functions directly on an 800 by 500 area. The fixture tests build a real
 * CorvaneFrame over a ScriptedHost and open account files through `open`, which writes a file,
 * queues it as the host's answer to the open prompt and sends CmdOpen. The tests then read the MDI
 * sub window geometry and the window's scroll state. The fixture's SetUp must run before any
 * `open`, since `open` uses the shown frame.
 */
#include "account/account_window.h"
#include "model/account_file.h"
#include "program/commands.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "shell/window_placement.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;

namespace {

// Each test gets a fresh temporary directory, program and host, so settings and files from one
// test never reach another.
class WindowHandlingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Called before the frame or any widget is built.
        test::TestApp();
        program.configDirectory = dir.path().string() + "/";
        // Set before the frame is made, so every window opened by the test starts with this
        // display setting.
        program.settings.chronologicalDisplay = ChronologicalDisplay::ClearedAndUnclearedBalances;
        frame = std::make_unique<CorvaneFrame>(program, host, FrameOptions{0, false, {}});
        frame->resize(900, 650);
        frame->show();
        // Lets the show and the first layout be handled before any test measures geometry.
        QApplication::processEvents();
    }

    // Returns the window that is active after the open, so callers get the account just opened.
    // The entries are checks numbered from 101, all in month 1 of 2026, with the day cycling as 1
    // + i % 28: i = 1 gives day 2, i = 27 gives day 28 and i = 28 gives day 1.
    AccountWindow& open(const std::string& name, int entries, const std::string& comment = "x",
                        const std::string& amount = "1500") {
        DLL<Entry> list;
        // Inserting at `count()` appends, so the entries keep the order they are made in.
        for (int i = 1; i <= entries; ++i)
            list.Insert(list.count(),
                        MakeEntry(Check, std::to_string(100 + i), "1", std::to_string(1 + i % 28),
                                  "2026", comment, amount));
        std::string path = dir.file(name);
        // A return of 1 is what the write gives on success here; the file must exist before the
        // host hands out its path.
        EXPECT_EQ(WriteAccountFile(path, list, 0, "", 0), 1);
        // The scripted host answers the next open prompt with this path and name, so CmdOpen opens
        // this file without any real dialog.
        host.openChoices.push_back(FileChoice{path, name});
        frame->onCommand(CmdOpen);
        QApplication::processEvents();
        AccountWindow* window = frame->activeAccountWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The account window's parent is its MDI sub window; moving and resizing go through that
    // parent, and the cast yields null if the parent is anything else.
    static QMdiSubWindow* sub(AccountWindow& w) {
        return qobject_cast<QMdiSubWindow*>(w.parentWidget());
    }

    // Builds a wheel event at (40, 40) inside the view, with only an angle delta and no pixel
    // delta, no buttons, no scroll phase and no inversion. sendEvent delivers it at once, so the
    // state can be read on the next line.
    void wheel(AccountWindow& w, QPoint delta, Qt::KeyboardModifiers modifiers = {}) {
        const QPointF at(40, 40);
        QWheelEvent event(at, w.view()->mapToGlobal(at), QPoint(), delta, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.view(), &event);
    }

    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
};

} // namespace

// The first box, with no other windows and -1 as the top index, takes three quarters of each side:
// 600 of 800 and 375 of 500. Each later box steps 24 pixels from the window named as the top one,
// skipping corners already taken.
TEST(WindowPlacement, NewWindowsStayInsideAndStepFromTheTopOne) {
    const int step = 24;
    std::vector<WindowBox> others;
    WindowBox first = NewWindowBox(800, 500, step, others, -1);
    EXPECT_EQ(first, (WindowBox{0, 0, 600, 375}));
    others.push_back(first);
    WindowBox second = NewWindowBox(800, 500, step, others, 0);
    EXPECT_EQ(second, (WindowBox{24, 24, 600, 375}));
    others.push_back(second);
    // Back at the first window on top, the next free place is taken.
    EXPECT_EQ(NewWindowBox(800, 500, step, others, 0), (WindowBox{48, 48, 600, 375}));
    // Where the steps would leave the area, the top left again.
    for (int i = 0; i < 20; ++i) {
        // The last box pushed is named as the top one each time, so the run keeps stepping until
        // it would leave the area.
        WindowBox box = NewWindowBox(800, 500, step, others, static_cast<int>(others.size()) - 1);
        EXPECT_LE(box.x + box.width, 800);
        EXPECT_LE(box.y + box.height, 500);
        others.push_back(box);
    }
    // A tiny area: never larger than it.
    WindowBox tiny = NewWindowBox(200, 100, step, {}, -1);
    EXPECT_EQ(tiny, (WindowBox{0, 0, 200, 100}));
}

// Each case gives a window count and the box the last window must get. One window fills the area.
// With three windows the last sits at (48, 48) and reaches the far corner: 800 - 48 = 752 and 500
// - 48 = 452. With twelve windows the places wrap after six, so window 12 is the sixth place
// again: 5 * 24 = 120.
TEST(WindowPlacement, CascadeLeavesWindowsLargeEnoughToWorkIn) {
    struct Case {
        int count;
        WindowBox last;
    };
    const Case cases[] = {
        {1, {0, 0, 800, 500}},
        {3, {48, 48, 752, 452}},
        {12, {120, 120, 600, 375}}, // six places fit, the seventh starts again
    };
    for (const Case& c : cases) {
        std::vector<WindowBox> boxes = CascadeBoxes(800, 500, 24, c.count);
        ASSERT_EQ(static_cast<int>(boxes.size()), c.count);
        EXPECT_EQ(boxes.back(), c.last) << c.count;
        for (const WindowBox& b : boxes) {
            // Every box, not just the last one, must keep the workable minimum size and stay
            // inside the area.
            EXPECT_GE(b.width, kWorkableWidth);
            EXPECT_GE(b.height, kWorkableHeight);
            EXPECT_LE(b.x + b.width, 800);
            EXPECT_LE(b.y + b.height, 500);
        }
    }
}

// Three windows opened in turn must each lie wholly inside the MDI viewport, each at a different
// top-left corner, with no vertical scroll bar needed. After a cascade they must still lie inside
// and keep the workable size, and the last window opened must still be the active one.
TEST_F(WindowHandlingTest, NewWindowsOpenFullyVisibleAndCascadeKeepsThemWorkable) {
    open("a.cor", 3);
    open("b.cor", 3);
    open("c.cor", 3);
    // Sub window geometry is in viewport coordinates, so the viewport's own rect is the area to
    // compare against.
    const QRect area = frame->mdiArea()->viewport()->rect();
    QList<QPoint> corners;
    for (QMdiSubWindow* s : frame->mdiArea()->subWindowList()) {
        EXPECT_TRUE(area.contains(s->geometry())) << s->windowTitle().toStdString();
        EXPECT_FALSE(corners.contains(s->pos()));
        corners << s->pos();
    }
    EXPECT_FALSE(frame->mdiArea()->verticalScrollBar()->isVisible());

    frame->onCommand(CmdCascade);
    for (QMdiSubWindow* s : frame->mdiArea()->subWindowList()) {
        EXPECT_TRUE(area.contains(s->geometry()));
        EXPECT_GE(s->width(), kWorkableWidth);
        EXPECT_GE(s->height(), kWorkableHeight);
    }
    EXPECT_EQ(frame->activeAccountWindow()->windowTitle(), "c.cor");
}

// `registerWidths` on the program is shared by every open window. Opening an empty account resets
// it, and grabbing the wide window must leave the widths as the wide window first measured them.
TEST_F(WindowHandlingTest, AnInactiveWindowMeasuresBeforeItPaints) {
    AccountWindow& wide = open("wide.cor", 5, "A much longer comment here", "123456789");
    const ColumnWidths measured = program.registerWidths;
    // Opening an empty account puts the shared widths back to the headings; the other window
    // measures again before it paints, instead of drawing its texts across the dividers.
    open("empty.cor", 0);
    // grab() renders the window off screen, which runs its paint even though it is no longer the
    // active window.
    wide.view()->grab();
    EXPECT_EQ(program.registerWidths, measured);
}

// Scrolls a 60-row account to its end in a short window, then makes the window taller. The scroll
// position must drop to the new maximum for the taller view, or to 0 when every row fits, and the
// bar and the pixel offset must follow it.
TEST_F(WindowHandlingTest, EnlargingBringsTheScrollPositionBackInRange) {
    AccountWindow& w = open("long.cor", 60);
    sub(w)->resize(500, 300);
    QApplication::processEvents();
    w.scrollVertically(ScrollRequest::ToEnd);
    const int scrolled = w.state().vScrollPos;
    // More than 40 rows scrolled shows that the short window really held far fewer rows than the
    // 60.
    EXPECT_GT(scrolled, 40);
    // The height is 900 or the MDI area's height, whichever is smaller, so the window can grow
    // without leaving the area.
    sub(w)->resize(700, 900 > frame->mdiArea()->height() ? frame->mdiArea()->height() : 900);
    QApplication::processEvents();
    const int vMax = MaxVerticalPosition(60, w.view()->height(), w.rowHeight());
    EXPECT_LT(w.state().vScrollPos, scrolled);
    EXPECT_EQ(w.state().vScrollPos, std::max(0, vMax));
    EXPECT_EQ(w.verticalBar()->value(), w.state().vScrollPos);
    // The vertical pixel offset is kept as whole rows: position times row height.
    EXPECT_EQ(w.state().vPixelOffset, w.state().vScrollPos * w.rowHeight());
}

// The long comment widens its column beyond a 300-pixel window, so sideways scrolling has room.
// One notch is 120 units of angle delta, and a negative delta scrolls down by `wheelScrollLines()`
// rows.
TEST_F(WindowHandlingTest, TheWheelScrollsRowsAndShiftScrollsSideways) {
    AccountWindow& w = open("long.cor", 80, "A comment that needs a wide column, wider still");
    sub(w)->resize(300, 300);
    QApplication::processEvents();
    const int lines = QApplication::wheelScrollLines();
    wheel(w, QPoint(0, -120));
    EXPECT_EQ(w.state().vScrollPos, lines);
    // Each row moved is one scroll move: the gray bands follow the same rule as the keys.
    EXPECT_EQ(w.state().bandPhase, lines % 2 ? w.rowHeight() : 0);
    EXPECT_EQ(w.verticalBar()->value(), lines);
    // A fine wheel adds up: a quarter notch moves nothing yet, four make a notch.
    wheel(w, QPoint(0, 30));
    EXPECT_EQ(w.state().vScrollPos, lines);
    for (int i = 0; i < 3; ++i)
        wheel(w, QPoint(0, 30));
    EXPECT_EQ(w.state().vScrollPos, 0);

    // With Shift held the same downward notch moves the columns and leaves the rows alone.
    wheel(w, QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(w.state().vScrollPos, 0);
    EXPECT_GT(w.state().hScrollPos, 0);
    // A horizontal scroll step is 4 pixels.
    EXPECT_EQ(w.state().hPixelOffset, 4 * w.state().hScrollPos);
    wheel(w, QPoint(0, 120), Qt::ShiftModifier);
    EXPECT_EQ(w.state().hScrollPos, 0);
}
