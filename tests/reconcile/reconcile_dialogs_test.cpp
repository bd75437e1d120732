/*
 * Qt widget tests of the two reconcile windows, driven by real key and mouse events through QTest.
 * The start dialog and the reconcile dialog each wrap a form object that holds the logic, and a
 * ScriptedHost records the messages, help topics and prompt answers the forms use. Widgets are
 * found by the object name "id" plus the form's control id. Labels are matched to fields through
 * their buddies. The tests check texts, focus and tab order, contrast, accessible names and
 * events, sorting by header clicks, ticking by key, click and double click, and how each button
 * ends the dialog.
 */
#include "reconcile/reconcile_dialog.h"
#include "reconcile/reconcile_start_dialog.h"

#include "entry/entry_form.h"
#include "platform/qt_announce.h"
#include "platform/qt_contrast.h"
#include "support/accessibility_check.h"
#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace corvane;
using corvane::test::Fill;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using Start = ReconcileStartForm;

namespace {

// Looks a child up by its object name, for example "id" followed by a control id. A missing widget
// is reported with its id, and the null pointer still goes back to the caller.
template <typename W> W* Find(QWidget& dialog, int id) {
    auto* w = dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
    // EXPECT rather than ASSERT, because this helper returns a value and a failed ASSERT cannot
    // leave such a function.
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// Shows and activates the dialog and waits until it is the active window, so later key events
// reach the focused widget.
void Show(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    // In a void helper a failed ASSERT returns from the helper only, not from the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

void Settle() {
    // Runs the events already queued, so any work the dialog defers to the event loop has happened
    // before the checks.
    QCoreApplication::processEvents();
}

// The label whose buddy is this widget.
QLabel* LabelOf(QWidget& dialog, QWidget* field) {
    // Returns the first label whose buddy is the field, or null, so a test can check that each
    // field has a labelled mnemonic.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() == field)
            return label;
    return nullptr;
}

AccountSideFile ImportedNovember() {
    AccountSideFile side;
    // Only a statement and no last reconcile; -2550 cents is shown as the proposed balance
    // "-25.50".
    side.lastStatement = ReconcileMark{{2026, 11, 30}, -2550};
    return side;
}

} // namespace

class ReconcileStartDialogTest : public ::testing::Test {
protected:
    void SetUp() override { Show(dialog); }

    // Members are built in declaration order: the application first, then the host, then the form
    // from the host and side file, and last the dialog over the form.
    QApplication& app = corvane::test::TestApp();
    ScriptedHost host;
    Start form{host, ImportedNovember()};
    ReconcileStartDialog dialog{nullptr, form};
};

TEST_F(ReconcileStartDialogTest, ShowsTheProposedStatementWithLabelledFields) {
    EXPECT_EQ(dialog.windowTitle(), "Reconcile");
    const std::pair<int, const char*> fields[] = {{Start::kIdMonth, "11"},
                                                  {Start::kIdDay, "30"},
                                                  {Start::kIdYear, "26"},
                                                  {Start::kIdBalance, "-25.50"}};
    for (auto [id, text] : fields) {
        QLineEdit* edit = Find<QLineEdit>(dialog, id);
        EXPECT_EQ(edit->text(), text);
        EXPECT_FALSE(edit->accessibleName().isEmpty());
        EXPECT_NE(LabelOf(dialog, edit), nullptr) << id;
    }
    // The ampersand marks the Alt mnemonic, which puts focus on the balance field through the
    // label's buddy.
    EXPECT_EQ(LabelOf(dialog, Find<QLineEdit>(dialog, Start::kIdBalance))->text(),
              "Ending &balance");
    // The balance is what is left to check: it has the focus, its text selected.
    QLineEdit* balance = Find<QLineEdit>(dialog, Start::kIdBalance);
    // The focus and selection let the user type straight over the proposed balance;
    // ReturnAcceptsTheStatement depends on this.
    EXPECT_TRUE(balance->hasFocus());
    EXPECT_EQ(balance->selectedText(), "-25.50");
}

TEST_F(ReconcileStartDialogTest, TheOverdrawnHintIsReadableText) {
    auto* hint = dialog.findChild<QLabel*>(QStringLiteral("ReconcileOverdrawnHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->text().startsWith("Overdrawn?"));
    // The hint must stay enabled, because disabled text in this palette falls below the 4.5:1
    // contrast the next check asks for.
    EXPECT_TRUE(hint->isEnabled()); // disabled text is drawn at 1.6:1
    EXPECT_GE(ContrastRatio(hint->palette().color(QPalette::Active, QPalette::WindowText),
                            hint->palette().color(QPalette::Active, QPalette::Window)),
              4.5);
    EXPECT_NE(hint->palette().color(QPalette::WindowText),
              dialog.palette().color(QPalette::WindowText)); // still a quiet note
}

TEST_F(ReconcileStartDialogTest, ReturnAcceptsTheStatement) {
    QLineEdit* balance = Find<QLineEdit>(dialog, Start::kIdBalance);
    // The typed text replaces the selected proposal. Grouping commas are accepted, so this reads
    // as -123456 cents.
    QTest::keyClicks(balance, "-1,234.56"); // replaces the selected proposal
    QTest::keyClick(balance, Qt::Key_Return);
    // Return in a line edit triggers the default button and accepts the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.date(), (Date{2026, 11, 30}));
    EXPECT_EQ(form.balance(), -123456);
}

TEST_F(ReconcileStartDialogTest, ABadMonthIsRefusedWhenLeftAndTheFocusComesBack) {
    QLineEdit* month = Find<QLineEdit>(dialog, Start::kIdMonth);
    month->setFocus();
    month->selectAll();
    // Month 13 is out of range; the check runs when focus leaves the field, not on each key.
    QTest::keyClicks(month, "13");
    QTest::keyClick(month, Qt::Key_Tab);
    Settle();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, EntryForm::kMonthMessage);
    EXPECT_TRUE(month->hasFocus());
    // The refused text is replaced by the last good month.
    EXPECT_EQ(month->text(), "11");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ReconcileStartDialogTest, ABadBalanceKeepsTheDialogOpenAndEscapeCancels) {
    QLineEdit* balance = Find<QLineEdit>(dialog, Start::kIdBalance);
    // One decimal digit is not a valid amount, so OK is refused with the amount message and the
    // typed text is left for correcting.
    QTest::keyClicks(balance, "12.5");
    QTest::mouseClick(Find<QPushButton>(dialog, Start::kIdOk), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, EntryForm::kAmountMessage);
    EXPECT_EQ(balance->text(), "12.5");
    // Help only records its topic with the host; the dialog stays open.
    QTest::mouseClick(Find<QPushButton>(dialog, Start::kIdHelp), Qt::LeftButton);
    EXPECT_EQ(host.helpTopics, std::vector<int>{Start::kHelpTopic});
    QTest::keyClick(balance, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(dialog.isVisible());
    // Escape rejects the dialog even while the balance field holds a bad amount.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

namespace {

// Never reconciled; the statement closes 11/30/26 at 1850.00 (starting balance 1000.00).
std::vector<Entry> Book() {
    // With a 1000.00 start, the cleared pay of 1500.00 and coffee of 5.00 make a cleared balance
    // of 2495.00, which is 645.00 above the statement. The lists hold four debits and one credit;
    // the odd entry is left out.
    return {
        MakeEntry(Check, "101", "11", "2", "2026", "Rent", "50000", 0),
        MakeEntry(ATMWithdrawal, "none", "11", "4", "2026", "cash", "6000", 0),
        MakeEntry(Check, "102", "11", "9", "2026", "Power", "9000", 0),
        MakeEntry(Unknown, "none", "11", "10", "2026", "odd", "100", 0),
        MakeEntry(Deposit, "none", "11", "15", "2026", "Pay", "150000", 1),
        MakeEntry(DebitCard, "none", "12", "3", "2026", "Coffee", "500", 1),
    };
}

} // namespace

class ReconcileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(entries, Book());
        // The form and the dialog sit in optionals so they can be built after the entries are
        // filled. Being declared after the entries, they are destroyed before them, and the dialog
        // before the form it refers to.
        form.emplace(host, entries, 100000, AccountSideFile{},
                     ReconcileMark{{2026, 11, 30}, 185000});
        // The file name given here appears in the window title.
        dialog.emplace(nullptr, *form, QStringLiteral("home.cor"));
        Show(*dialog);
    }

    ReconcileTable* debits() { return dialog->table(ReconcileForm::Debits); }
    ReconcileTable* credits() { return dialog->table(ReconcileForm::Credits); }
    QPoint cell(ReconcileTable* table, int row, int column) {
        // The centre of a cell in viewport coordinates, the ones mouse clicks on the table use.
        return table->visualRect(table->model()->index(row, column)).center();
    }
    // A double click as the window system gives it (press, release, press, double click,
    // release), which the widget-level test helper does not.
    void doubleClick(ReconcileTable* table, QPoint at) {
        QWidget* top = table->window();
        // The event goes to the top-level window, so the point is mapped from the table's viewport
        // to the window.
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {},
                           table->viewport()->mapTo(top, at));
    }
    QColor differenceColour() {
        // The text colour of the difference label is what shows whether the reconcile is balanced.
        return dialog->difference()->palette().color(QPalette::WindowText);
    }

    QApplication& app = corvane::test::TestApp();
    ScriptedHost host;
    DLL<Entry> entries;
    std::optional<ReconcileForm> form;
    std::optional<ReconcileDialog> dialog;
};

TEST_F(ReconcileDialogTest, TwoNamedListsAndTheTotalsBeneath) {
    EXPECT_EQ(dialog->windowTitle(), "Reconcile - home.cor");
    EXPECT_EQ(debits()->accessibleName(), "Payments and other debits");
    EXPECT_EQ(credits()->accessibleName(), "Deposits and other credits");
    EXPECT_EQ(LabelOf(*dialog, debits())->text(), "Payments and other &debits");
    EXPECT_EQ(LabelOf(*dialog, credits())->text(), "Deposits and other &credits");
    // Column 0 is the tick, and columns 1 to 4 are date, number, comment and amount.
    EXPECT_EQ(debits()->model()->rowCount(), 4);
    EXPECT_EQ(credits()->model()->rowCount(), 1);
    QAbstractItemModel* lines = debits()->model();
    EXPECT_EQ(lines->headerData(1, Qt::Horizontal).toString(), "Date");
    // Dates in the lists are not zero-padded, unlike the status note.
    EXPECT_EQ(lines->index(0, 1).data().toString(), "11/2/26");
    EXPECT_EQ(lines->index(0, 2).data().toString(), "101");
    EXPECT_EQ(lines->index(0, 3).data().toString(), "Rent");
    EXPECT_EQ(lines->index(0, 4).data().toString(), "500.00");
    // Tick state is given through the check-state role of column 0.
    EXPECT_EQ(lines->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The coffee, after the statement date and cleared: ticked and shaded.
    EXPECT_EQ(lines->index(3, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(lines->index(3, 3).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(lines->index(0, 3).data(Qt::BackgroundRole).isValid());
    // 1000.00 + 1500.00 - 5.00 cleared against 1850.00.
    EXPECT_EQ(dialog->difference()->text(), "-645.00");
    EXPECT_EQ(dialog->difference()->accessibleName(), "Difference: -645.00");
    // A nonzero difference is drawn in red. Finish stays disabled until the difference is zero,
    // while Finish Anyway is always offered.
    EXPECT_EQ(differenceColour(), QColor(200, 0, 0));
    EXPECT_FALSE(Find<QPushButton>(*dialog, ReconcileForm::kIdFinish)->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(*dialog, ReconcileForm::kIdFinishAnyway)->isEnabled());
    EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("ReconcileShadeNote")), nullptr);
    auto* unknown = dialog->findChild<QLabel*>(QStringLiteral("ReconcileUnknownNote"));
    ASSERT_NE(unknown, nullptr);
    // The odd entry has type Unknown, so it is counted in this note instead of being listed.
    EXPECT_EQ(unknown->text(), "1 entry of unknown type is not listed: they move no balance.");
    EXPECT_TRUE(debits()->hasFocus());
}

TEST_F(ReconcileDialogTest, SpaceAClickAndADoubleClickToggle) {
    debits()->setFocus();
    debits()->setCurrentIndex(debits()->model()->index(0, 1));
    // Space toggles the current line whatever column is current. Ticking the rent lowers the
    // cleared balance to 1995.00, and 1850.00 - 1995.00 = -145.00.
    QTest::keyClick(debits(), Qt::Key_Space);
    EXPECT_TRUE(form->ticked(ReconcileForm::Debits, 0));
    EXPECT_EQ(dialog->difference()->text(), "-145.00");
    // A click in the tick column.
    QTest::mouseClick(debits()->viewport(), Qt::LeftButton, {}, cell(debits(), 1, 0));
    EXPECT_TRUE(form->ticked(ReconcileForm::Debits, 1));
    // A click elsewhere only selects.
    QTest::mouseClick(debits()->viewport(), Qt::LeftButton, {}, cell(debits(), 2, 3));
    EXPECT_FALSE(form->ticked(ReconcileForm::Debits, 2));
    EXPECT_EQ(debits()->currentIndex().row(), 2);
    // A double click on the line; in the tick column it toggles once, not twice.
    doubleClick(debits(), cell(debits(), 2, 3));
    EXPECT_TRUE(form->ticked(ReconcileForm::Debits, 2));
    QTest::mouseClick(debits()->viewport(), Qt::LeftButton, {}, cell(debits(), 3, 0));
    // The click before this unticked the coffee. In the tick column the double click's press
    // toggles it back, and the double click itself is not counted a second time.
    doubleClick(debits(), cell(debits(), 3, 0));
    EXPECT_TRUE(form->ticked(ReconcileForm::Debits, 3)); // unticked by the click, and back
    EXPECT_EQ(debits()->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // 1000 - 500 - 60 - 90 - 5 + 1500 = 1845
    EXPECT_EQ(dialog->difference()->text(), "5.00");
}

TEST_F(ReconcileDialogTest, TotalsCarryTheirValuesAndEveryTickSaysTheDifference) {
    corvane::test::AccessibleEvents heard;
    // Each total as a screen reader finds it: the caption with the number.
    QStringList totals;
    // Each total is a static-text child of the window whose accessible name joins the caption and
    // the number.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dialog.operator->());
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->role() == QAccessible::StaticText)
            totals.append(window->child(i)->text(QAccessible::Name));
    for (const char* total :
         {"Starting balance: 1000.00", "Cleared debits (1): 5.00", "Cleared credits (1): 1500.00",
          "Cleared balance: 2495.00", "Statement ending balance: 1850.00", "Difference: -645.00"})
        EXPECT_TRUE(totals.contains(QString::fromLatin1(total)))
            << total << " in " << totals.join(" | ").toStdString();

    // Space on the comment of the rent: the tick cell is told checked, and the line with the
    // keyboard says the new difference.
    debits()->setFocus();
    debits()->setCurrentIndex(debits()->model()->index(0, ReconcileForm::ColComment));
    heard.clear();
    QTest::keyClick(debits(), Qt::Key_Space);
    // The tick cell reports one state change, named "Cleared", on each toggle.
    std::vector<corvane::test::HeardEvent> ticks = heard.of(QAccessible::StateChanged);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_TRUE(ticks[0].checked);
    EXPECT_EQ(ticks[0].name, "Cleared");
    // The announcement joins the new tick state with the new difference.
    EXPECT_EQ(heard.descriptions(), QStringList{"Cleared. Difference: -145.00"});
    EXPECT_EQ(dialog->difference()->accessibleName(), "Difference: -145.00");
    // The same line again: said again, with the old difference back.
    heard.clear();
    QTest::keyClick(debits(), Qt::Key_Space);
    ticks = heard.of(QAccessible::StateChanged);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_FALSE(ticks[0].checked);
    EXPECT_EQ(heard.descriptions(), QStringList{"Not cleared. Difference: -645.00"});
    EXPECT_EQ(ItemCell(debits(), debits()->currentIndex())->text(QAccessible::Description),
              "Not cleared. Difference: -645.00");

    // Tick all up to here, from its button: the list takes the keyboard and says the count.
    debits()->setCurrentIndex(debits()->model()->index(2, ReconcileForm::ColDate));
    heard.clear();
    QTest::mouseClick(Find<QPushButton>(*dialog, ReconcileForm::kIdTickAll), Qt::LeftButton);
    EXPECT_EQ(heard.descriptions(), QStringList{"4 lines cleared. Difference: 5.00"});
}

TEST_F(ReconcileDialogTest, SelectedLinesAreReadableTextInBothLists) {
    // Both active and inactive highlight colours are checked, so selected lines stay readable when
    // the window loses focus.
    for (ReconcileTable* table : {debits(), credits()})
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            EXPECT_GE(ContrastRatio(table->palette().color(group, QPalette::Highlight),
                                    table->palette().color(group, QPalette::HighlightedText)),
                      4.5);
}

TEST_F(ReconcileDialogTest, TickAllUpToHereThenFinishWithReturn) {
    debits()->setFocus();
    // Row 2 is the power bill, so Tick All ticks the rent, the cash and the power; the coffee was
    // already ticked.
    debits()->setCurrentIndex(debits()->model()->index(2, 1));
    QTest::mouseClick(Find<QPushButton>(*dialog, ReconcileForm::kIdTickAll), Qt::LeftButton);
    EXPECT_EQ(form->clearedCount(ReconcileForm::Debits), 4);
    // The coffee is not on the November statement.
    QTest::keyClick(debits(), Qt::Key_End);
    // End moves to the coffee, the last line in date order, and Space unticks it. That leaves
    // 1000.00 - 650.00 + 1500.00 = 1850.00, a zero difference.
    QTest::keyClick(debits(), Qt::Key_Space);
    EXPECT_EQ(dialog->difference()->text(), "0.00");
    // At zero the difference goes back to the dialog's ordinary text colour.
    EXPECT_EQ(differenceColour(), dialog->palette().color(QPalette::WindowText));
    QPushButton* finish = Find<QPushButton>(*dialog, ReconcileForm::kIdFinish);
    EXPECT_TRUE(finish->isEnabled());
    // Once balanced, Finish is the default button, so Return finishes without asking anything.
    EXPECT_TRUE(finish->isDefault());
    EXPECT_FALSE(Find<QPushButton>(*dialog, ReconcileForm::kIdFinishAnyway)->isEnabled());
    QTest::keyClick(debits(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(form->outcome(), ReconcileOutcome::Finished);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ReconcileDialogTest, HeadersSortByDateNumberAndAmountKeepingTheCurrentLine) {
    debits()->setCurrentIndex(debits()->model()->index(0, 1)); // the rent
    QHeaderView* header = debits()->horizontalHeader();
    auto clickHeader = [&](int section) {
        // Clicks 10 pixels into the section, halfway down the header.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
    };
    clickHeader(ReconcileForm::ColAmount);
    EXPECT_EQ(debits()->model()->index(0, 3).data().toString(), "Coffee");
    EXPECT_EQ(header->sortIndicatorSection(), ReconcileForm::ColAmount);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // The rent is the largest debit, so ascending order puts it on row 3, and the current line
    // follows it there.
    EXPECT_EQ(debits()->currentIndex().row(), 3);
    EXPECT_EQ(debits()->model()->index(debits()->currentIndex().row(), 3).data().toString(),
              "Rent");
    clickHeader(ReconcileForm::ColAmount);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(debits()->model()->index(0, 3).data().toString(), "Rent");
    // The comment column does not sort: the indicator stays.
    clickHeader(ReconcileForm::ColComment);
    // Clicking the comment header changes neither the sort indicator nor the order.
    EXPECT_EQ(header->sortIndicatorSection(), ReconcileForm::ColAmount);
    EXPECT_EQ(debits()->model()->index(0, 3).data().toString(), "Rent");
    clickHeader(ReconcileForm::ColNumber);
    EXPECT_EQ(debits()->model()->index(0, 2).data().toString(), "101");
}

TEST_F(ReconcileDialogTest, FinishAnywayAsksAndEscapeAsksWhenTicksChanged) {
    // The scripted host answers No to the Finish Anyway prompt, so the dialog stays open.
    host.answers = {MessageAnswer::No};
    QTest::mouseClick(Find<QPushButton>(*dialog, ReconcileForm::kIdFinishAnyway), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Finish Anyway");

    debits()->setFocus();
    debits()->setCurrentIndex(debits()->model()->index(0, 1));
    QTest::keyClick(debits(), Qt::Key_Space);
    host.answers = {MessageAnswer::No};
    // After a tick changes, Escape asks before cancelling, and No keeps the dialog open.
    QTest::keyClick(debits(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(host.messages.back().text,
              "Cancel this reconcile and put every tick back as it was?");
    // This prompt is answered Yes, so the dialog closes as cancelled and reports no tick changes.
    QTest::keyClick(debits(), Qt::Key_Escape); // Yes
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(form->outcome(), ReconcileOutcome::Cancelled);
    EXPECT_TRUE(form->changes().empty());
}

TEST_F(ReconcileDialogTest, FinishLaterAndHelpAndTheTabOrder) {
    QTest::mouseClick(Find<QPushButton>(*dialog, ReconcileForm::kIdHelp), Qt::LeftButton);
    EXPECT_EQ(host.helpTopics, std::vector<int>{ReconcileForm::kHelpTopic});
    // Tab goes from the debits to the credits, then along the buttons.
    debits()->setFocus();
    QTest::keyClick(debits(), Qt::Key_Tab);
    EXPECT_TRUE(credits()->hasFocus());
    QTest::keyClick(credits(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find<QPushButton>(*dialog, ReconcileForm::kIdTickAll));
    // Tab passes over the disabled Finish button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // Finish is disabled
    EXPECT_EQ(QApplication::focusWidget(),
              Find<QPushButton>(*dialog, ReconcileForm::kIdFinishAnyway));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QPushButton* later = Find<QPushButton>(*dialog, ReconcileForm::kIdFinishLater);
    EXPECT_EQ(QApplication::focusWidget(), later);
    // Space presses the focused Finish Later button, which closes the dialog with the
    // FinishedLater outcome.
    QTest::keyClick(later, Qt::Key_Space);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(form->outcome(), ReconcileOutcome::FinishedLater);
}
