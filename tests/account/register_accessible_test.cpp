// The register as assistive technology reads it, in the program's own process: the table Qt's
// accessibility layer hands to a screen reader, and the events it is sent.
#include "account/account_window.h"
#include "account/qt_register_accessible.h"
#include "model/account_file.h"
#include "program/commands.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "support/accessibility_check.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;

namespace {

struct Told {
    QAccessible::Event type;
    int child;
    QObject* object;
    QString description; // of a DescriptionChanged event's object, when told
};
std::vector<Told>* g_told = nullptr;

void Record(QAccessibleEvent* event) {
    if (!g_told)
        return;
    QString description;
    if (event->type() == QAccessible::DescriptionChanged && !event->object())
        description = event->accessibleInterface()->text(QAccessible::Description);
    g_told->push_back({event->type(), event->child(), event->object(), description});
}

class RegisterAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApp();
        g_told = &told;
        program.configDirectory = dir.path().string() + "/";
        frame = std::make_unique<CorvaneFrame>(program, host, FrameOptions{0, false, {}});
        // The offscreen platform has no bridge: accessibility is on as far as Qt tells those who
        // watch for it, and the events are seen before Qt drops them.
        register_accessibility::Install();
        register_accessibility::WatchEvents(&Record);
        QAccessible::setActive(true);
        program.settings.chronologicalDisplay = ChronologicalDisplay::ClearedAndUnclearedBalances;
        frame->resize(900, 600);
        frame->show();
        frame->activateWindow();
    }
    void TearDown() override {
        frame.reset();
        g_told = nullptr;
        register_accessibility::WatchEvents(nullptr);
        QAccessible::setActive(false);
    }

    // Entry i (1 to n): a deposit every fifth from the fourth, an ATM withdrawal every fifth,
    // checks otherwise; amounts 15.37, 15.74, ...; dated 1/2/26 on, one a day; the last four
    // uncleared.
    AccountWindow& open(int n) {
        DLL<Entry> list;
        const char* payees[] = {"Rent", "Groceries", "Electric Co.", "Paycheck", "Cash"};
        for (int i = 1; i <= n; ++i) {
            int type = i % 5 == 4 ? Deposit : (i % 5 == 0 ? ATMWithdrawal : Check);
            list.Insert(list.count(), MakeEntry(type, type == Check ? std::to_string(1000 + i) : "",
                                                std::to_string(1 + (i / 28) % 12),
                                                std::to_string(1 + i % 28), "2026", payees[i % 5],
                                                std::to_string(1500 + 37 * i), i < n - 3 ? 1 : 0));
        }
        const std::string path = dir.file("sample.cor");
        EXPECT_EQ(WriteAccountFile(path, list, 250000, "", 0), 1);
        host.openChoices.push_back(FileChoice{path, "sample.cor"});
        frame->onCommand(CmdOpen);
        AccountWindow* window = frame->activeAccountWindow();
        EXPECT_NE(window, nullptr);
        window->parentWidget()->resize(760, 420);
        window->view()->setFocus();
        QApplication::processEvents();
        told.clear();
        return *window;
    }

    static QAccessibleInterface* Table(AccountWindow& w) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.view());
        EXPECT_NE(iface, nullptr);
        EXPECT_NE(iface->tableInterface(), nullptr);
        return iface;
    }
    static QStringList Row(AccountWindow& w, int row) {
        QAccessibleTableInterface* table = Table(w)->tableInterface();
        QStringList texts;
        for (int c = 0; c < table->columnCount(); ++c)
            texts.append(table->cellAt(row, c)->text(QAccessible::Name));
        return texts;
    }
    // The events of one type, by the row of the cell they name.
    std::vector<int> toldRows(AccountWindow& w, QAccessible::Event type) {
        const int columns = Table(w)->tableInterface()->columnCount();
        std::vector<int> rows;
        for (const Told& t : told)
            if (t.type == type && t.object == w.view())
                rows.push_back(t.child < 0 ? -1 : t.child / columns - 1);
        return rows;
    }

    TempDir dir;
    Program program;
    ScriptedHost host;
    std::unique_ptr<CorvaneFrame> frame;
    std::vector<Told> told;
};

} // namespace

TEST_F(RegisterAccessibleTest, OneRowPerEntryWithTheTextsAsPainted) {
    AccountWindow& w = open(30);
    QAccessibleInterface* iface = Table(w);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->text(QAccessible::Name), "Register");
    EXPECT_EQ(iface->text(QAccessible::Description), "Sorted Chronologically, 30 entries");
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_EQ(table->rowCount(), 30);
    ASSERT_EQ(table->columnCount(), 6);
    const QStringList headings = {"Description", "Debit",   "Credit",
                                  "Date",        "Balance", "Cleared Balance"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(table->columnDescription(c), headings[c]);
        QAccessibleInterface* heading = iface->child(c);
        EXPECT_EQ(heading->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(heading->text(QAccessible::Name), headings[c]);
        EXPECT_EQ(table->cellAt(0, c)->tableCellInterface()->columnHeaderCells().value(0), heading);
    }
    // 2500.00 less the first check; the last is an ATM withdrawal after four uncleared entries.
    EXPECT_EQ(Row(w, 0),
              (QStringList{"Check (1001) ", "15.37", "", "1/2/26", "2484.63", "2484.63"}));
    EXPECT_EQ(Row(w, 29),
              (QStringList{"ATM Withdrawal", "26.10", "", "2/3/26", "2131.21", "2181.93"}));
    // Children are numbered as Qt's tables number them: headings, then the cells row by row.
    QAccessibleInterface* cell = table->cellAt(29, 4);
    EXPECT_EQ(iface->indexOfChild(cell), 30 * 6 + 4);
    EXPECT_EQ(iface->child(30 * 6 + 4), cell);
    EXPECT_EQ(iface->childCount(), 31 * 6);
    EXPECT_EQ(cell->parent(), iface);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 29);
    EXPECT_EQ(table->cellAt(30, 0), nullptr);
    EXPECT_EQ(table->cellAt(0, 6), nullptr);
    // A row out of sight is off the screen; the first is in sight.
    EXPECT_TRUE(cell->state().offscreen);
    EXPECT_FALSE(table->cellAt(0, 0)->state().offscreen);
    // The cell under a point of the view.
    const QPoint second = w.view()->mapToGlobal(QPoint(10, 2 * w.rowHeight() + 2));
    EXPECT_EQ(iface->childAt(second.x(), second.y()), table->cellAt(1, 0));
}

TEST_F(RegisterAccessibleTest, ShiftArrowsSelectAndTheCurrentRowIsFocused) {
    AccountWindow& w = open(30);
    QAccessibleTableInterface* table = Table(w)->tableInterface();
    EXPECT_EQ(w.currentEntry(), 1);
    EXPECT_TRUE(table->cellAt(0, 0)->state().focused);
    EXPECT_EQ(Table(w)->focusChild(), table->cellAt(0, 0));

    QTest::keyClick(w.view(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(table->selectedRows(), (QList<int>{0, 1}));
    EXPECT_TRUE(table->cellAt(1, 3)->state().selected);
    EXPECT_TRUE(table->cellAt(1, 0)->state().focused);
    EXPECT_FALSE(table->cellAt(0, 0)->state().focused);
    // The rows selected, then the focus, then the focused row selected once more: a screen
    // reader says "selected" only of what it presents already.
    EXPECT_EQ(toldRows(w, QAccessible::SelectionAdd), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(toldRows(w, QAccessible::Focus), (std::vector<int>{1}));
    std::vector<QAccessible::Event> order;
    for (const Told& t : told)
        if (t.type == QAccessible::SelectionAdd || t.type == QAccessible::Focus)
            order.push_back(t.type);
    EXPECT_EQ(order,
              (std::vector<QAccessible::Event>{QAccessible::SelectionAdd, QAccessible::SelectionAdd,
                                               QAccessible::Focus, QAccessible::SelectionAdd}));
    EXPECT_TRUE(frame->accountMenuAction(CmdCopy)->isEnabled());

    told.clear();
    QTest::keyClick(w.view(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(table->selectedRows(), (QList<int>{0}));
    EXPECT_EQ(toldRows(w, QAccessible::SelectionRemove), (std::vector<int>{1}));

    // A plain move keeps the selection; a page with Shift selects a page from there.
    QTest::keyClick(w.view(), Qt::Key_Down);
    QTest::keyClick(w.view(), Qt::Key_Down);
    EXPECT_EQ(w.currentEntry(), 3);
    const int page = w.view()->height() / w.rowHeight();
    QTest::keyClick(w.view(), Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(w.currentEntry(), 3 + page);
    EXPECT_EQ(table->selectedRowCount(), 1 + page + 1);
    EXPECT_TRUE(table->isRowSelected(2 + page));
    EXPECT_FALSE(table->isRowSelected(1));
    // The current entry stays in sight.
    EXPECT_FALSE(table->cellAt(w.currentEntry() - 1, 0)->state().offscreen);

    // Ctrl+Space toggles the current entry as a click does.
    QTest::keyClick(w.view(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(table->isRowSelected(w.currentEntry() - 1));
    // Ctrl+End and Home reach both ends.
    QTest::keyClick(w.view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.currentEntry(), 30);
    EXPECT_FALSE(table->cellAt(29, 0)->state().offscreen);
    QTest::keyClick(w.view(), Qt::Key_Home);
    EXPECT_EQ(w.currentEntry(), 1);
    EXPECT_EQ(w.state().vScrollPos, 0);
}

TEST_F(RegisterAccessibleTest, ClientsSelectRowsAndClicksMoveTheCurrentRow) {
    AccountWindow& w = open(10);
    QAccessibleTableInterface* table = Table(w)->tableInterface();
    EXPECT_TRUE(table->selectRow(4));
    EXPECT_TRUE(table->selectRow(4)); // already selected: stays so
    EXPECT_EQ(w.state().selection.count(), 1);
    EXPECT_TRUE(w.state().entries.Get(5).selected);
    EXPECT_TRUE(table->unselectRow(4));
    EXPECT_EQ(w.state().selection.count(), 0);
    EXPECT_FALSE(table->selectRow(10));

    told.clear();
    QTest::mouseClick(w.view(), Qt::LeftButton, {}, QPoint(40, 3 * w.rowHeight() + 3));
    EXPECT_EQ(w.currentEntry(), 3);
    EXPECT_EQ(table->selectedRows(), (QList<int>{2}));
    // Selected, then told again once the row has the focus.
    EXPECT_EQ(toldRows(w, QAccessible::SelectionAdd), (std::vector<int>{2, 2}));
}

TEST_F(RegisterAccessibleTest, SpaceTogglesClearedAndTheRowIsReadAgain) {
    program.settings.chronologicalDisplay = ChronologicalDisplay::ClearedBalancesAndComments;
    AccountWindow& w = open(10);
    QAccessibleTableInterface* table = Table(w)->tableInterface();
    const int comments = table->columnCount() - 1;
    ASSERT_EQ(table->columnDescription(comments), "Comments");
    EXPECT_EQ(table->cellAt(0, comments)->text(QAccessible::Name), "Cleared Groceries");
    const QString cleared = table->cellAt(0, 4)->text(QAccessible::Name);
    QTest::keyClick(w.view(), Qt::Key_Space);
    EXPECT_EQ(w.state().entries.Get(1).cleared, 0);
    EXPECT_EQ(w.state().modified, 1);
    EXPECT_EQ(table->cellAt(0, comments)->text(QAccessible::Name), "Uncleared Groceries");
    EXPECT_NE(table->cellAt(0, 4)->text(QAccessible::Name), cleared);
    EXPECT_EQ(frame->statusText(1), "10 Transactions/5 Uncleared");
    const std::vector<int> renamed = toldRows(w, QAccessible::NameChanged);
    EXPECT_EQ(std::count(renamed.begin(), renamed.end(), 0), table->columnCount());
    // The comment, which shows the flag, takes the focus: a screen reader says it.
    EXPECT_EQ(toldRows(w, QAccessible::Focus), (std::vector<int>{0}));
    EXPECT_TRUE(table->cellAt(0, comments)->state().focused);
    EXPECT_FALSE(table->cellAt(0, 0)->state().focused);
    // The new state is said on the focused cell, and said again by a second Space, which
    // leaves the focus where it was.
    auto said = [this] {
        QStringList texts;
        for (const Told& t : told)
            if (t.type == QAccessible::DescriptionChanged && !t.description.isEmpty())
                texts.append(t.description);
        return texts;
    };
    EXPECT_EQ(said(), QStringList{"Not cleared"});
    EXPECT_EQ(table->cellAt(0, comments)->text(QAccessible::Description), "Not cleared");
    told.clear();
    QTest::keyClick(w.view(), Qt::Key_Space);
    EXPECT_EQ(w.state().entries.Get(1).cleared, 1);
    EXPECT_EQ(said(), QStringList{"Cleared"});
    told.clear();
    QTest::keyClick(w.view(), Qt::Key_Space);
    EXPECT_EQ(said(), QStringList{"Not cleared"});
    QTest::keyClick(w.view(), Qt::Key_Down);
    EXPECT_TRUE(table->cellAt(1, 0)->state().focused);
    // Nothing is selected by it.
    EXPECT_EQ(w.state().selection.count(), 0);
}

TEST_F(RegisterAccessibleTest, BackToTheRegisterTheCurrentRowIsToldAfterTheRegister) {
    AccountWindow& w = open(10);
    QTest::keyClick(w.view(), Qt::Key_Down);
    ASSERT_EQ(w.currentEntry(), 2);
    // As when a menu or a dialog closes: the focus leaves the register and comes back. Qt tells
    // of the register itself within setFocus; the current row is told after that, last.
    w.view()->clearFocus();
    QApplication::processEvents();
    told.clear();
    w.view()->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(toldRows(w, QAccessible::Focus).empty());
    QApplication::processEvents();
    EXPECT_EQ(toldRows(w, QAccessible::Focus), (std::vector<int>{1}));
    EXPECT_TRUE(Table(w)->tableInterface()->cellAt(1, 0)->state().focused);
}

TEST_F(RegisterAccessibleTest, DeleteAfterMovingOffASelectedPageSaysSo) {
    AccountWindow& w = open(60);
    const int page = w.view()->height() / w.rowHeight();
    QTest::keyClick(w.view(), Qt::Key_Home);
    QTest::keyClick(w.view(), Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(w.view(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.view(), Qt::Key_Up);
    QTest::keyClick(w.view(), Qt::Key_Up);
    EXPECT_EQ(w.currentEntry(), 58);
    host.answers = {MessageAnswer::Cancel};
    QTest::keyClick(w.view(), Qt::Key_Delete);
    ASSERT_EQ(host.messages.size(), 1u);
    const std::string away = std::to_string(page + 1) +
                             " entries will be deleted (the entry you are on is not one of them). ";
    EXPECT_TRUE(host.messages[0].text.starts_with(away)) << host.messages[0].text;
    EXPECT_EQ(w.state().entries.count(), 60);
    // Back inside the selection, nothing more is said of the current entry.
    QTest::keyClick(w.view(), Qt::Key_Home);
    host.answers = {MessageAnswer::Cancel};
    QTest::keyClick(w.view(), Qt::Key_Delete);
    ASSERT_EQ(host.messages.size(), 2u);
    const std::string on = std::to_string(page + 1) + " entries will be deleted. ";
    EXPECT_TRUE(host.messages[1].text.starts_with(on)) << host.messages[1].text;
}

TEST_F(RegisterAccessibleTest, SortingAndEditingRetellTheTable) {
    AccountWindow& w = open(12);
    QAccessibleInterface* iface = Table(w);
    const QAccessible::Id last = QAccessible::uniqueId(iface->tableInterface()->cellAt(11, 0));
    w.onCommand(CmdSortByComments);
    EXPECT_EQ(iface->text(QAccessible::Description), "Sorted by Comments, 12 entries");
    EXPECT_EQ(iface->tableInterface()->columnDescription(4), "Totals");
    EXPECT_EQ(iface->tableInterface()->columnCount(), 6);
    bool reset = false, described = false;
    for (const Told& t : told) {
        reset = reset || t.type == QAccessible::TableModelChanged;
        described = described || t.type == QAccessible::DescriptionChanged;
    }
    EXPECT_TRUE(reset);
    EXPECT_TRUE(described);
    // The first row of the new order, read afresh.
    EXPECT_EQ(Row(w, 0).value(5), "Cleared Cash");

    // A deleted entry's row leaves the table; its cells are no longer valid.
    QTest::keyClick(w.view(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.view(), Qt::Key_Space, Qt::ControlModifier);
    host.answers = {MessageAnswer::Ok};
    QTest::keyClick(w.view(), Qt::Key_Delete);
    EXPECT_EQ(iface->tableInterface()->rowCount(), 11);
    EXPECT_EQ(w.currentEntry(), 11);
    EXPECT_EQ(QAccessible::accessibleInterface(last), nullptr);
}

TEST_F(RegisterAccessibleTest, MenuKeyAndShiftF10OpenTheContextMenuOnTheCurrentEntry) {
    AccountWindow& w = open(8);
    QTest::keyClick(w.view(), Qt::Key_Down);
    QTest::keyClick(w.view(), Qt::Key_Down);
    for (int how = 0; how < 2; ++how) {
        bool opened = false;
        int row = -1;
        QTimer::singleShot(50, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = true;
                row = w.contextRow();
                menu->actions().value(0)->trigger();
                menu->close();
            }
        });
        if (how == 0) {
            const QPoint at = w.view()->rect().center();
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, w.view()->mapToGlobal(at));
            QApplication::sendEvent(w.view(), &menuKey);
        } else {
            QTest::keyClick(w.view(), Qt::Key_F10, Qt::ShiftModifier);
        }
        QApplication::processEvents();
        EXPECT_TRUE(opened) << how;
        EXPECT_EQ(row, 3) << how;
        EXPECT_EQ(w.contextPosition(), 3);
        // The menu's one command toggled the current entry: twice is as it was.
        EXPECT_EQ(w.state().entries.Get(3).cleared, how == 0 ? 0 : 1) << how;
    }
}

TEST_F(RegisterAccessibleTest, NothingIsBuiltWhileNoClientListens) {
    QAccessible::setActive(false);
    AccountWindow& w = open(20);
    QTest::keyClick(w.view(), Qt::Key_Down, Qt::ShiftModifier);
    w.onCommand(CmdSortByType);
    for (const Told& t : told)
        EXPECT_NE(t.object, w.view()) << t.type;
    // Asked for all the same, the table answers.
    EXPECT_EQ(Table(w)->tableInterface()->rowCount(), 20);
}

TEST_F(RegisterAccessibleTest, AClientWalkingEveryRowKeepsFewCells) {
    AccountWindow& w = open(3000);
    QAccessibleTableInterface* table = Table(w)->tableInterface();
    const QAccessible::Id current = QAccessible::uniqueId(table->cellAt(0, 0));
    const QString first = table->cellAt(0, 0)->text(QAccessible::Name);
    QString last;
    for (int row = 0; row < 3000; ++row)
        for (int c = 0; c < table->columnCount(); ++c)
            last = table->cellAt(row, c)->text(QAccessible::Name);
    EXPECT_EQ(last, Row(w, 2999).value(5));
    // The current row's cells are kept for the client that holds them.
    ASSERT_NE(QAccessible::accessibleInterface(current), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(current)->text(QAccessible::Name), first);
    EXPECT_EQ(table->cellAt(0, 0), QAccessible::accessibleInterface(current));
}
