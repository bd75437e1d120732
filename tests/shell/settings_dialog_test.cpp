/*
 * Drives the three modal settings dialogs from inside their own modal loops. WhenShown queues a
 * zero-delay timer just before a Run function is called; the timer finds the dialog by object name
 * and runs steps that reach controls through names built from template ids. Each test checks
 * labels and initial check states taken from ProgramSettings. It then checks that OK makes the Run
 * function return true and store the clicked state, that Cancel returns false and leaves default
 * settings equal to ProgramSettings{}, and that Help asks the host for topic 250 while the dialog
 * stays open.
 */
#include "shell/settings_dialog.h"

#include "program/program_settings.h"
#include "shell/settings_forms.h"
#include "support/scripted_host.h"
#include "support/test_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using corvane::test::ScriptedHost;

namespace {

// Called at the start of every test, before any widget is built, since Qt widgets need an
// application object.
void EnsureApplication() {
    corvane::test::TestApp();
}

// Looks up a child by the object name id followed by the number, so id 105 finds id105; findChild
// searches all descendants and gives null when no child of type T has that name.
template <typename T> T* Control(QWidget* dialog, int id) {
    return dialog->findChild<T*>(QStringLiteral("id%1").arg(id));
}

// Runs steps on the dialog named objectName once its modal loop runs. The steps must close it;
// if they do not, it is closed afterwards so that a failing test cannot hang.
void WhenShown(const QString& objectName, std::function<void(QDialog*)> steps) {
    // The zero-delay timer fires on the next pass of an event loop, which is the dialog's own
    // modal loop because the Run call follows at once. If several visible top-level widgets carry
    // the name, the last one found is used, and a dialog not found is reported with no steps run.
    QTimer::singleShot(0, [objectName, steps] {
        QDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == objectName && w->isVisible())
                dialog = qobject_cast<QDialog*>(w);
        if (!dialog) {
            ADD_FAILURE() << "dialog " << objectName.toStdString() << " not shown";
            return;
        }
        steps(dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "dialog still open";
            dialog->reject();
        }
    });
}

// OK is id 1 and Cancel id 2 in every dialog here, while the Help id differs (108, 247 and 9 in
// these tests); an ASSERT failure inside this helper returns only from ExpectButtons, not from the
// test around it.
void ExpectButtons(QWidget* dialog, int helpId) {
    for (auto [id, label] : {std::pair{1, "&OK"}, {2, "&Cancel"}, {helpId, "&Help"}}) {
        auto* button = Control<QPushButton>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text(), QString::fromLatin1(label));
    }
}

} // namespace

// Only printHeadingInformation starts set, so only box 106 is checked; the clicks turn 105 on and
// 106 off, and OK must store exactly that, with blue headings still off.
TEST(PrintSettingsDialog, ShowsTheTemplateAndOkStoresACheckedBox) {
    EnsureApplication();
    ScriptedHost host;
    ProgramSettings settings;
    settings.printHeadingInformation = true;
    WhenShown("PrintSettingsDialog", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Print Settings");
        ExpectButtons(d, 108);
        const std::pair<int, const char*> boxes[] = {{105, "Print &Gray Background"},
                                                     {106, "Print Heading &Information"},
                                                     {107, "Print &Blue Column Headings"}};
        for (auto [id, label] : boxes) {
            auto* box = Control<QCheckBox>(d, id);
            ASSERT_NE(box, nullptr) << id;
            EXPECT_EQ(box->text(), label);
            EXPECT_EQ(box->isChecked(), id == 106) << id;
        }
        Control<QCheckBox>(d, 105)->click();
        Control<QCheckBox>(d, 106)->click();
        Control<QPushButton>(d, 1)->click();
    });
    EXPECT_TRUE(RunPrintSettingsDialog(nullptr, host, settings));
    EXPECT_TRUE(settings.printGrayBackground);
    EXPECT_FALSE(settings.printHeadingInformation);
    EXPECT_FALSE(settings.printBlueColumnHeadings);
}

// Box 107 is clicked before Cancel, so equality with a default ProgramSettings shows the dialog
// stored nothing.
TEST(PrintSettingsDialog, CancelChangesNothingAndHelpAsksForTopic250) {
    EnsureApplication();
    ScriptedHost host;
    ProgramSettings settings;
    WhenShown("PrintSettingsDialog", [&host](QDialog* d) {
        Control<QCheckBox>(d, 107)->click();
        Control<QPushButton>(d, 108)->click();
        EXPECT_EQ(host.helpTopics, std::vector<int>{250});
        EXPECT_TRUE(d->isVisible()) << "Help leaves the dialog open";
        Control<QPushButton>(d, 2)->click();
    });
    EXPECT_FALSE(RunPrintSettingsDialog(nullptr, host, settings));
    EXPECT_EQ(settings, ProgramSettings{});
}

// Radios 240 to 242 form the display group and 243 to 246 the colour group; the starting values
// select 241 and 244, and clicking 240 and 245 must uncheck those two, so each click clears only
// its own group.
TEST(MainWindowSettingsDialog, ShowsTheCheckedRadiosAndOkStoresTheClickedOnes) {
    EnsureApplication();
    ScriptedHost host;
    ProgramSettings settings;
    settings.chronologicalDisplay = ChronologicalDisplay::ClearedBalancesAndComments;
    settings.headingColour = HeadingColour::Red;
    WhenShown("MainWindowSettingsDialog", [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Main Window Settings");
        ExpectButtons(d, 247);
        QStringList groups;
        for (QGroupBox* g : d->findChildren<QGroupBox*>())
            groups << g->title();
        // The titles are compared in the order findChildren returns the group boxes.
        EXPECT_EQ(groups, (QStringList{"When Sorted Chronologically", "Column Headings"}));
        const std::pair<int, const char*> radios[] = {
            {240, "Show Cleared and Uncleared &Balances"},
            {241, "Show C&leared Balances and Comments"},
            {242, "Show &Uncleared Balances and Comments"},
            {243, "Blu&e"},
            {244, "&Red"},
            {245, "&Green"},
            {246, "Blac&k"}};
        for (auto [id, label] : radios) {
            auto* radio = Control<QRadioButton>(d, id);
            ASSERT_NE(radio, nullptr) << id;
            EXPECT_EQ(radio->text(), label);
            EXPECT_EQ(radio->isChecked(), id == 241 || id == 244) << id;
        }
        Control<QRadioButton>(d, 240)->click();
        Control<QRadioButton>(d, 245)->click();
        EXPECT_FALSE(Control<QRadioButton>(d, 241)->isChecked());
        EXPECT_FALSE(Control<QRadioButton>(d, 244)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(d, 240)->isChecked());
        Control<QPushButton>(d, 1)->click();
    });
    EXPECT_TRUE(RunMainWindowSettingsDialog(nullptr, host, settings));
    EXPECT_EQ(settings.chronologicalDisplay, ChronologicalDisplay::ClearedAndUnclearedBalances);
    EXPECT_EQ(settings.headingColour, HeadingColour::Green);
}

// Focus starts on 242, an unchecked radio of the first group. Tab must skip 243, the first button
// of the colour group, and land on the checked 244, and Shift+Tab must land on 241, the checked
// display. The dialog is made the active window first so the key presses and focus changes apply
// to it.
TEST(MainWindowSettingsDialog, TabIntoAGroupLandsOnItsCheckedColour) {
    EnsureApplication();
    ScriptedHost host;
    ProgramSettings settings;
    settings.chronologicalDisplay = ChronologicalDisplay::ClearedBalancesAndComments;
    settings.headingColour = HeadingColour::Red;
    WhenShown("MainWindowSettingsDialog", [](QDialog* d) {
        d->activateWindow();
        QApplication::setActiveWindow(d);
        auto* shown = Control<QRadioButton>(d, 242);
        shown->setFocus(Qt::OtherFocusReason);
        // Tab from the first group: not Blue, the first of Column Headings, but Red.
        QTest::keyClick(shown, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), Control<QRadioButton>(d, 244));
        // Shift+Tab back into the first group lands on its checked display.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), Control<QRadioButton>(d, 241));
        Control<QPushButton>(d, 2)->click();
    });
    EXPECT_FALSE(RunMainWindowSettingsDialog(nullptr, host, settings));
}

// With default settings the dialog opens on 242 and 246; Help is id 247 here, and the click on 243
// before Cancel must leave the settings at their defaults.
TEST(MainWindowSettingsDialog, CancelChangesNothingAndHelpAsksForTopic250) {
    EnsureApplication();
    ScriptedHost host;
    ProgramSettings settings; // unset display opens on 242
    WhenShown("MainWindowSettingsDialog", [&host](QDialog* d) {
        EXPECT_TRUE(Control<QRadioButton>(d, 242)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(d, 246)->isChecked());
        Control<QRadioButton>(d, 243)->click();
        Control<QPushButton>(d, 247)->click();
        EXPECT_EQ(host.helpTopics, std::vector<int>{250});
        Control<QPushButton>(d, 2)->click();
    });
    EXPECT_FALSE(RunMainWindowSettingsDialog(nullptr, host, settings));
    EXPECT_EQ(settings, ProgramSettings{});
}

// Help is id 9 in this dialog. Deposit starts set, so only 234 is checked; clicking 232 on and 234
// off must leave DebitCard as the only type set to cleared among kDefaultClearedTypes after OK.
TEST(TransactionSettingsDialog, ShowsTheTemplateAndOkStoresACheckedBox) {
    EnsureApplication();
    ScriptedHost host;
    ProgramSettings settings;
    settings.defaultCleared.set(Deposit, true);
    WhenShown("TransactionSettingsDialog", [&host](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Default Settings for Transactions");
        ExpectButtons(d, 9);
        QStringList texts;
        for (QLabel* l : d->findChildren<QLabel*>())
            texts << l->text();
        EXPECT_TRUE(
            texts.contains("Check a checkbox if you want the transaction to default to cleared."));
        const std::pair<int, const char*> boxes[] = {
            {230, "Chec&k"},         {231, "ATM &Withdrawal"}, {232, "De&bit Card"},
            {233, "Othe&r Debit"},   {234, "&Deposit"},        {235, "&Interest"},
            {236, "O&ther Increase"}};
        for (auto [id, label] : boxes) {
            auto* box = Control<QCheckBox>(d, id);
            ASSERT_NE(box, nullptr) << id;
            EXPECT_EQ(box->text(), label);
            EXPECT_EQ(box->isChecked(), id == 234) << id;
        }
        Control<QCheckBox>(d, 232)->click();
        Control<QCheckBox>(d, 234)->click();
        Control<QPushButton>(d, 9)->click();
        EXPECT_EQ(host.helpTopics, std::vector<int>{250});
        Control<QPushButton>(d, 1)->click();
    });
    EXPECT_TRUE(RunTransactionSettingsDialog(nullptr, host, settings));
    for (TransactionType t : kDefaultClearedTypes)
        EXPECT_EQ(settings.defaultCleared[t], t == DebitCard) << t;
}

// Box 230 is clicked before Cancel, so the defaults must survive unchanged.
TEST(TransactionSettingsDialog, CancelChangesNothing) {
    EnsureApplication();
    ScriptedHost host;
    ProgramSettings settings;
    WhenShown("TransactionSettingsDialog", [](QDialog* d) {
        Control<QCheckBox>(d, 230)->click();
        Control<QPushButton>(d, 2)->click();
    });
    EXPECT_FALSE(RunTransactionSettingsDialog(nullptr, host, settings));
    EXPECT_EQ(settings, ProgramSettings{});
}
