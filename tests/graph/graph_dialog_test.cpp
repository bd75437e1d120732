/*
 * Runs the graph dialog against a GraphForm built on a year of sample entries with a 200.00
 * opening balance, held as 20000 cents. Each test finds buttons and fields by the object name "id"
 * plus the form's number, clicks or types into them, and then checks the outcome. It checks the
 * window title, the messages and help topics the scripted host records, pixels of the graph area,
 * and the accessibility tree. SetUp starts the test application and refills the entries before
 * each test. The last namespaced test opens the dialog through a frame and an account window
 * instead.
 */
#include "graph/graph_dialog.h"

#include "account/account_window.h"
#include "model/account_file.h"
#include "model/sort.h"
#include "program/commands.h"
#include "program/program.h"
#include "shell/frame_window.h"
#include "support/accessibility_check.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using corvane::test::Fill;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using corvane::test::TempDir;
using F = GraphForm;

namespace {

// A year of a household account: pay twice a month, rent, bills and shopping by check, cash
// from the machine, a little interest; the balance dips below zero in the spring.
std::vector<Entry> SampleYear() {
    // Builds nine entries per month. Check numbers are pre-incremented from 1000, so January's
    // rent is check 1001. For month 1, i = 0, the payee index is (1+0)%8 = 1, "Electric Co.", and
    // the amount is 2500 + 1700*(7%11) = 14400. March's rent of 330000 is what takes the balance
    // below zero.
    std::vector<Entry> list;
    const char* payees[] = {"Groceries",   "Electric Co.",   "Phone",         "Pharmacy",
                            "Dr. Alvarez", "Hardware Store", "Car Insurance", "none"};
    int check = 1000;
    for (int month = 1; month <= 12; ++month) {
        const std::string m = std::to_string(month);
        list.push_back(MakeEntry(Deposit, "", m, "1", "2024", "Paycheck", "110000"));
        list.push_back(MakeEntry(Check, std::to_string(++check), m, "2", "2024", "Rent",
                                 month == 3 ? "330000" : "150000"));
        for (int i = 0; i < 4; ++i)
            list.push_back(MakeEntry(Check, std::to_string(++check), m, std::to_string(5 + i * 5),
                                     "2024", payees[(month + i) % 8],
                                     std::to_string(2500 + 1700 * ((month * 7 + i * 3) % 11))));
        list.push_back(MakeEntry(ATMWithdrawal, "", m, "12", "2024", "Cash",
                                 std::to_string(4000 + 2000 * (month % 3))));
        list.push_back(MakeEntry(Deposit, "", m, "15", "2024", "Paycheck", "110000"));
        list.push_back(
            MakeEntry(Interest, "", m, "28", "2024", "Interest", std::to_string(80 + month * 9)));
    }
    return list;
}

// Returns null when no child of type W has that name, for example "id117" for 117, so callers
// ASSERT before using the result.
template <typename W> W* Control(QWidget& parent, int id) {
    return parent.findChild<W*>(QStringLiteral("id%1").arg(id));
}

class GraphDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApp();
        Fill(entries, SampleYear());
    }

    // QImage::save picks the format from the suffix of name. An ASSERT here ends only this helper,
    // not the calling test.
    void saveArtifact(QWidget& dialog, const char* name) {
        QDir().mkpath(QStringLiteral(CORVANE_ARTIFACTS));
        ASSERT_TRUE(dialog.grab().toImage().save(QStringLiteral(CORVANE_ARTIFACTS "/") +
                                                 QString::fromLatin1(name)));
    }

    // Records the messages and help topics the form sends out, so tests can read them back instead
    // of seeing dialogs.
    ScriptedHost host;
    DLL<Entry> entries;
};

TEST_F(GraphDialogTest, ControlsCarryTheirIdsAndLabels) {
    // The last argument is the opening balance in cents, which is why the first balance point
    // below reads 1300.00, that is 200.00 plus a 1100.00 paycheck.
    F form(host, entries, 20000);
    GraphDialog dialog(nullptr, form);
    EXPECT_EQ(dialog.objectName(), "GraphDialog");
    EXPECT_EQ(dialog.windowTitle(), "Corvane Graph");
    const std::pair<int, const char*> buttons[] = {{117, "Graph &Balance"},
                                                   {121, "Graph &Checks"},
                                                   {120, "Graph &Deposits"},
                                                   {122, "Graph &Interest"},
                                                   {118, "Graph &ATM Withdrawals"},
                                                   {119, "Graph All &Withdrawals"},
                                                   {123, "Pie-D&ebits"},
                                                   {124, "Pie-C&redits"},
                                                   {125, "Pie-P&ayee"},
                                                   {128, "&Print"},
                                                   {126, "&Help"},
                                                   {110, "&Quit"}};
    for (const auto& [id, text] : buttons) {
        QPushButton* button = Control<QPushButton>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text(), text);
        // Only Graph Balance (117) is the default button, so Enter draws the balance.
        EXPECT_EQ(button->isDefault(), id == 117) << id;
    }
    // The date fields open on the sample's first and last dates, 1/1/24 and 12/28/24. The last
    // entry is December's interest on the 28th.
    const std::pair<int, const char*> fields[] = {{112, "1"},  {111, "1"},  {113, "24"},
                                                  {115, "12"}, {114, "28"}, {116, "24"}};
    for (const auto& [id, text] : fields) {
        ASSERT_NE(Control<QLineEdit>(dialog, id), nullptr) << id;
        EXPECT_EQ(Control<QLineEdit>(dialog, id)->text(), text) << id;
    }
    EXPECT_EQ(Control<QWidget>(dialog, 127), dialog.graphArea());
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Start Date"));
    EXPECT_TRUE(labels.contains("End Date"));
}

TEST_F(GraphDialogTest, ScreenshotsOfTheBalanceGraphAndThePayeePie) {
    F form(host, entries, 20000);
    GraphDialog dialog(nullptr, form);
    dialog.resize(900, 620);
    dialog.show();
    QApplication::processEvents();

    // processEvents after each click lets the paint run before the area is grabbed.
    QTest::mouseClick(Control<QPushButton>(dialog, F::kBalanceId), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "Graph of Your Balance");
    QImage area = dialog.graphArea()->grab().toImage();
    // Only exactly pure blue and pure red pixels are counted, so antialiased edges do not add to
    // either total.
    int blue = 0, red = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            QColor c = area.pixelColor(x, y);
            blue += c == QColor(0, 0, 255);
            red += c == QColor(255, 0, 0);
        }
    EXPECT_GT(blue, 200); // the marks
    EXPECT_GT(red, 20);   // the dotted zero line: the balance went below zero in March
    saveArtifact(dialog, "graph-balance.png");

    // A resize draws the graph again at the new size.
    dialog.resize(700, 520);
    QApplication::processEvents();
    // After the resize the top-right pixel is the black frame, which shows the area was cleared
    // and drawn again at the new width.
    EXPECT_EQ(dialog.graphArea()->grab().toImage().pixelColor(dialog.graphArea()->width() - 1, 0),
              QColor(Qt::black)); // the frame of the cleared area

    QTest::mouseClick(Control<QPushButton>(dialog, F::kPayeePieId), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "Pie Graph of The People or Companies You Made Checks Out To");
    dialog.resize(900, 620);
    QApplication::processEvents();
    saveArtifact(dialog, "graph-payee.png");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GraphDialogTest, TextTypedButNotLeftIsCheckedBeforeAGraph) {
    F form(host, entries, 20000);
    GraphDialog dialog(nullptr, form);
    dialog.show();
    QApplication::processEvents();
    // The text is changed while the field keeps focus, so the check must come from the button
    // click itself, not from leaving the field.
    QLineEdit* year = dialog.dateField(F::kEndYearId);
    year->setFocus();
    year->setText(QStringLiteral("2x"));
    QTest::mouseClick(Control<QPushButton>(dialog, F::kChecksId), Qt::LeftButton);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Please enter the End Year as a two digit number");
    // A rejected year puts back the field's last good value, and no graph is chosen.
    EXPECT_EQ(year->text(), "24");
    EXPECT_EQ(form.currentGraph(), NoGraph);

    // A good one is taken and used: no entries in 2025.
    dialog.dateField(F::kStartYearId)->setText(QStringLiteral("25"));
    year->setText(QStringLiteral("25"));
    QTest::mouseClick(Control<QPushButton>(dialog, F::kChecksId), Qt::LeftButton);
    EXPECT_EQ(host.messages.back().text, "No data to graph in that date range");
    // A two-digit year of 25 is stored as 2025.
    EXPECT_EQ(form.range().end.year, 2025);
}

TEST_F(GraphDialogTest, PrintAndHelpGoToTheForm) {
    F form(host, entries, 20000);
    GraphDialog dialog(nullptr, form);
    QTest::mouseClick(Control<QPushButton>(dialog, F::kPrintId), Qt::LeftButton);
    EXPECT_EQ(host.messages.back().text, "Nothing to Print Yet");
    QTest::mouseClick(Control<QPushButton>(dialog, F::kHelpId), Qt::LeftButton);
    EXPECT_EQ(host.helpTopics, std::vector<int>{150});
}

// Runs action on the next modal dialog once its event loop is running.
void WhenModal(std::function<void(QWidget*)> action) {
    // The modal dialog's exec blocks the caller, so a timer polls every 10 ms for the active modal
    // widget. It is stopped before action runs, so the action happens once, even if it opens
    // another modal.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

TEST_F(GraphDialogTest, TheAccountWindowOpensItAndSortsBackAfterwards) {
    TempDir dir;
    Program program;
    // Points the configuration at a temporary directory, keeping the test's settings apart from
    // any real ones.
    program.configDirectory = dir.path().string() + "/";
    CorvaneFrame frame(program, host, FrameOptions{0, false, {}});
    frame.resize(900, 600);
    frame.show();
    std::string path = dir.file("sample.cor");
    // WriteAccountFile returns 1 on success, and the queued FileChoice answers the open prompt
    // that CmdOpen raises.
    ASSERT_EQ(WriteAccountFile(path, entries, 20000, "", 0), 1);
    host.openChoices.push_back(FileChoice{path, "sample.cor"});
    frame.onCommand(CmdOpen);
    AccountWindow* window = frame.activeAccountWindow();
    ASSERT_NE(window, nullptr);
    // Sorting high to low first makes it possible to see the graph switch to date order and then
    // restore this order.
    window->onCommand(CmdSortHighToLow);
    const std::vector<Entry> before = test::ToVector(window->state().entries);

    bool seen = false;
    // This must be set up before CmdGraph, which does not return until Quit closes the dialog.
    WhenModal([&](QWidget* modal) {
        seen = true;
        EXPECT_EQ(modal->objectName(), "GraphDialog");
        // While it is open the entries are in date order.
        EXPECT_EQ(window->state().entries.Get(1).comment.str(), "Paycheck");
        EXPECT_EQ(Control<QLineEdit>(*modal, F::kStartMonthId)->text(), "1");
        QTest::mouseClick(Control<QPushButton>(*modal, F::kBalanceId), Qt::LeftButton);
        EXPECT_EQ(modal->windowTitle(), "Graph of Your Balance");
        QTest::mouseClick(Control<QPushButton>(*modal, F::kQuitId), Qt::LeftButton);
    });
    window->onCommand(CmdGraph);
    EXPECT_TRUE(seen);
    // After the dialog closes, both the sort mode and the exact order of entries are back as they
    // were before.
    EXPECT_EQ(window->state().sortMode, SortHighToLow);
    EXPECT_EQ(test::ToVector(window->state().entries), before);
}

} // namespace

TEST_F(GraphDialogTest, TheGraphAreaReadsAsATableOfItsValues) {
    F form(host, entries, 20000);
    GraphDialog dialog(nullptr, form);
    dialog.show();
    QApplication::processEvents();
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(dialog.graphArea());
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->tableInterface(), nullptr);
    EXPECT_EQ(area->text(QAccessible::Name), "Graph");
    // Before any graph is drawn, the table has no rows.
    EXPECT_EQ(area->tableInterface()->rowCount(), 0);

    QTest::mouseClick(Control<QPushButton>(dialog, F::kBalanceId), Qt::LeftButton);
    QAccessibleTableInterface* table = area->tableInterface();
    EXPECT_EQ(area->text(QAccessible::Name), "Graph of Your Balance");
    // The description is the row count followed by "points", so it tracks the number of balance
    // points drawn.
    EXPECT_EQ(area->text(QAccessible::Description),
              QStringLiteral("%1 points").arg(table->rowCount()));
    ASSERT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->columnDescription(1), "Balance");
    // The first point: the first paycheck on the starting balance of 200.00.
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), "1/1/2024");
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), "1300.00");
    EXPECT_EQ(table->cellAt(0, 1)->tableCellInterface()->columnHeaderCells().value(0)->text(
                  QAccessible::Name),
              "Balance");

    // Each value has a place of its own, inside the graph, where a reader finds it again.
    const QRect value = table->cellAt(1, 1)->rect();
    EXPECT_NE(value, table->cellAt(1, 0)->rect());
    EXPECT_NE(value, table->cellAt(0, 1)->rect());
    EXPECT_TRUE(area->rect().contains(value.center()));
    EXPECT_EQ(area->childAt(value.center().x(), value.center().y()), table->cellAt(1, 1));

    QTest::mouseClick(Control<QPushButton>(dialog, F::kDebitsPieId), Qt::LeftButton);
    // A pie table has three columns: label, amount and share.
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(area->text(QAccessible::Description),
              QStringLiteral("%1 slices").arg(table->rowCount()));
    QStringList labels;
    for (int row = 0; row < table->rowCount(); ++row)
        labels.append(table->cellAt(row, 0)->text(QAccessible::Name));
    EXPECT_TRUE(labels.contains("Check")) << labels.join(", ").toStdString();
    EXPECT_TRUE(table->cellAt(0, 2)->text(QAccessible::Name).endsWith('%'));
}

TEST_F(GraphDialogTest, ANewGraphIsSaidWhereTheKeyboardIs) {
    // Collects the accessibility description events sent while the test runs.
    test::AccessibleEvents heard;
    F form(host, entries, 20000);
    GraphDialog dialog(nullptr, form);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* balance = Control<QPushButton>(dialog, F::kBalanceId);
    balance->setFocus(Qt::TabFocusReason);
    // Clearing after the focus change leaves only the events caused by the key press.
    heard.clear();
    QTest::keyClick(balance, Qt::Key_Space);
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(dialog.graphArea());
    const QString said =
        QStringLiteral("Graph of Your Balance, %1 points").arg(area->tableInterface()->rowCount());
    // The graph's own description is told too ("108 points"); the button says it all, last.
    ASSERT_FALSE(heard.descriptions().isEmpty());
    // The last description comes from the button and joins the graph's title with its point count.
    EXPECT_EQ(heard.descriptions().last(), said);
    EXPECT_EQ(balance->accessibleDescription(), said);
}

TEST_F(GraphDialogTest, DateFieldsAreNamedForAScreenReader) {
    F form(host, entries, 20000);
    GraphDialog dialog(nullptr, form);
    // Each accessible name is the group label followed by the part of the date.
    const std::pair<int, const char*> names[] = {{F::kStartMonthId, "Start Date month"},
                                                 {F::kStartYearId, "Start Date year"},
                                                 {F::kEndDayId, "End Date day"}};
    for (auto [id, name] : names)
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(dialog.dateField(id))->text(QAccessible::Name),
            name);
}

// "Graph &ATM Withdrawals" and "Pie-P&ayee" keep their labels, so Alt+A names both: each press
// takes the keyboard to the next of the two without drawing anything, and Space draws it.
TEST_F(GraphDialogTest, AltAGoesInTurnToTheTwoButtonsItNames) {
    test::AccessibleEvents heard;
    F form(host, entries, 20000);
    GraphDialog dialog(nullptr, form);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* atm = Control<QPushButton>(dialog, F::kATMId);
    auto* payee = Control<QPushButton>(dialog, F::kPayeePieId);
    heard.clear();
    // Both buttons share the mnemonic A, so each Alt+A moves focus to the next of the two,
    // wrapping back to ATM, and does not press either.
    QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), atm);
    QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), payee);
    QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), atm);
    // qWait(0) handles pending events, so a draw that had been deferred would appear here.
    QTest::qWait(0);
    EXPECT_TRUE(heard.descriptions().isEmpty()) << "nothing drawn yet";
    // Space presses the focused button, which draws the ATM graph and announces it.
    QTest::keyClick(atm, Qt::Key_Space);
    ASSERT_FALSE(heard.descriptions().isEmpty());
    EXPECT_TRUE(heard.descriptions().last().startsWith("Graph of ATM Withdrawals"))
        << heard.descriptions().last().toStdString();
}
