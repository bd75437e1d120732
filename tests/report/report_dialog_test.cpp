// The report dialog driven as a user drives it: choices, the tree of comments, the entries
// behind a figure, Copy, Export CSV, and the choices remembered for the next time.
#include "report/report_dialog.h"
#include "report/report_settings.h"

#include "support/scripted_host.h"
#include "support/test_app.h"
#include "support/test_data.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace corvane {
namespace {

using test::MakeEntry;

// Builds five entries, with amounts in cents and dates as month, day, year; a final 1 marks an
// entry cleared, which leaves the February 31 utilities entry uncleared. The host date of
// 12/12/2026 makes 2026 the default year.
class ReportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApp();
        const Entry year[] = {
            MakeEntry(Check, "101", "1", "3", "2026", "Rent", "120000", 1),
            MakeEntry(Check, "102", "2", "3", "2026", "rent", "120000", 1),
            MakeEntry(DebitCard, "", "1", "9", "2026", "Home:Utilities", "8050", 1),
            MakeEntry(DebitCard, "", "2", "31", "2026", "home:utilities", "7525"),
            MakeEntry(Deposit, "", "1", "1", "2026", "Salary", "300000", 1),
        };
        // Inserting at count() appends, so the entries keep this order and are numbered 1 to 5 in
        // entriesBehind.
        for (const Entry& e : year)
            entries.Insert(entries.count(), e);
        host.date = Date{2026, 12, 12};
    }
    ReportRequest request() {
        // Every dialog in a test gets the same account name and folder, so a later dialog sees
        // what an earlier one remembered.
        return ReportRequest{entries, 5000, "Checking.cor", dir.file(""), {}};
    }
    QTreeWidgetItem* find(QTreeWidget* tree, const QString& label) {
        // Searches every level of the tree for exact text in column 0 and takes the first match,
        // or null if there is none.
        const auto items = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return items.isEmpty() ? nullptr : items.first();
    }

    DLL<Entry> entries;
    test::ScriptedHost host;
    test::TempDir dir;
};

TEST_F(ReportDialogTest, ShowsTheYearOfTodayWithCommentsAsATree) {
    ReportDialog dialog(nullptr, host, request());
    // With no remembered choices, the dialog opens on the whole year of the host's date.
    EXPECT_EQ(dialog.choices(), YearChoices(2026));
    QTreeWidget* table = dialog.table();
    ASSERT_EQ(table->columnCount(), 15); // Comment, twelve months, Total, Average
    EXPECT_EQ(table->headerItem()->text(1), "Jan 2026");
    EXPECT_EQ(table->headerItem()->text(14), "Average");
    QTreeWidgetItem* out = table->topLevelItem(0);
    EXPECT_EQ(out->text(0), "Money out");
    // The comment Home:Utilities becomes Home under Money out, with Utilities as its child.
    QTreeWidgetItem* home = find(table, "Home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->parent(), out);
    ASSERT_EQ(home->childCount(), 1);
    EXPECT_EQ(home->child(0)->text(0), "Utilities");
    EXPECT_EQ(home->text(2), "75.25"); // 2/31 in February
    // Home's total is 80.50 + 75.25 = 155.75.
    EXPECT_EQ(home->text(13), "155.75");
    // Rent and rent share one key, so the two 1200.00 checks add up to 2400.00.
    EXPECT_EQ(find(table, "Rent")->text(13), "2400.00");
    // Net is 3000.00 in, less 2400.00 and 155.75 out: 444.25.
    EXPECT_EQ(find(table, "Net")->text(13), "444.25");

    // The figure's entries add up to it.
    const std::vector<std::int32_t> behind = dialog.entriesBehind(find(table, "Rent"), 2);
    // Column 2 is February, where only the second check falls.
    EXPECT_EQ(behind, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(dialog.entriesBehind(home, 13), (std::vector<std::int32_t>{3, 4}));
    // Net in January draws on entries 1, 3 and 5: both kinds of money out and the deposit.
    EXPECT_EQ(dialog.entriesBehind(find(table, "Net"), 1), (std::vector<std::int32_t>{1, 3, 5}));

    // Screen readers get a table with its column headings.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(face, nullptr);
    QAccessibleTableInterface* grid = face->tableInterface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), 15);
    EXPECT_EQ(face->text(QAccessible::Name), "By comment and period");
    EXPECT_EQ(grid->columnDescription(1), "Jan 2026");
    // Each figure is read with its row and column headings: Rent is the fourth visible row
    // (Money out, Home, Utilities, Rent).
    QAccessibleInterface* rentJanuary = grid->cellAt(3, 1);
    ASSERT_NE(rentJanuary, nullptr);
    EXPECT_EQ(rentJanuary->text(QAccessible::Name), "1200.00");
    EXPECT_EQ(rentJanuary->text(QAccessible::Description), "Rent, Jan 2026: 1200.00");
}

TEST_F(ReportDialogTest, ChoicesAreRememberedAndCopyAndExportTakeTheTable) {
    {
        ReportDialog dialog(nullptr, host, request());
        dialog.findChild<QCheckBox*>()->setChecked(true);
        EXPECT_TRUE(dialog.choices().clearedOnly);
        // Cleared only: February's utilities are left out.
        EXPECT_EQ(find(dialog.table(), "Home")->text(13), "80.50");

        // Copy puts the table on the clipboard as tab-separated text that begins with the
        // headings.
        dialog.copyTable();
        EXPECT_TRUE(
            QApplication::clipboard()->text().startsWith("Comment\tJan 2026\tFeb 2026\tMar 2026"));

        // Each export takes the next queued answer to the save prompt; the first answer is the
        // account's own file name.
        host.saveChoices.push_back(FileChoice{dir.file("Checking.cor"), "Checking.cor"});
        // Export refuses, shows a message and returns false.
        EXPECT_FALSE(dialog.exportCsv());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "Checking.cor is an account file.  A report is never "
                                         "written over an account; please choose a name ending "
                                         "in .csv.");
        // Nor through a link to an account whatever its name.
        test::WriteBytes(dir.file("kept"), "corvane\r\r\n5000\r\r\n");
        std::filesystem::create_symlink(dir.file("kept"), dir.file("link.csv"));
        host.saveChoices.push_back(FileChoice{dir.file("link.csv"), "link.csv"});
        EXPECT_FALSE(dialog.exportCsv());
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_TRUE(host.messages[1].text.starts_with("link.csv is an account file."))
            << host.messages[1].text;
        // The linked file still holds its bytes, so nothing was written through the link.
        EXPECT_EQ(test::ReadBytes(dir.file("kept")), "corvane\r\r\n5000\r\r\n");
        host.saveChoices.push_back(FileChoice{dir.file("2026.csv"), "2026.csv"});
        EXPECT_TRUE(dialog.exportCsv());
        // The written file matches ByCommentCsv of the shown report byte for byte.
        EXPECT_EQ(test::ReadBytes(dir.file("2026.csv")), ByCommentCsv(dialog.report()));
        EXPECT_TRUE(test::ReadBytes(dir.file("2026.csv"))
                        .starts_with("Comment,Jan 2026,Feb 2026,Mar 2026,Apr 2026,"));
    }
    // The cleared-only choice is remembered, and the check box starts checked.
    ReportDialog again(nullptr, host, request());
    EXPECT_TRUE(again.choices().clearedOnly);
    EXPECT_TRUE(again.findChild<QCheckBox*>()->isChecked());
}

TEST_F(ReportDialogTest, EntriesByCommentListsEveryEntryAndGoesToIt) {
    ReportDialog dialog(nullptr, host, request());
    // Tab 1 holds the list of entries grouped by comment.
    dialog.tabs()->setCurrentIndex(1);
    QTreeWidget* list = dialog.entryList();
    ASSERT_GT(list->topLevelItemCount(), 0);
    QTreeWidgetItem* rent = find(list, "Rent");
    ASSERT_NE(rent, nullptr);
    ASSERT_EQ(rent->childCount(), 3); // two checks and the subtotal
    EXPECT_EQ(rent->child(1)->text(0), "2/3/2026");
    EXPECT_EQ(rent->child(2)->text(3), "2400.00");
    // Activating an entry row chooses its number, 2 for the second rent check, and accepts the
    // dialog.
    emit list->itemActivated(rent->child(1), 0);
    EXPECT_EQ(dialog.chosenEntry(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace corvane
