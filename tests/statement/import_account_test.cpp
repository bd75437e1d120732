/*
 * Tests how an accepted statement import changes an account. ApplyImport adds new lines as entries
 * and clears matched entries as one change. It records the lines' keys and the statement balance
 * in the account's side data and keeps a single undo for all of it. The fixture fills a register
 * and a four-line statement, and Accepted runs the import preview and presses OK. Later tests
 * check when that undo is lost, how undo treats later edits, and that side data is written only
 * when the account is saved, beside its current name.
 */
#include "account/account_state.h"
#include "account/editing.h"
#include "account/statement_import.h"
#include "program/account_open_request.h"
#include "program/commands.h"
#include "program/recent_files.h"
#include "statement/import_key.h"
#include "statement/import_preview_form.h"
#include "statement/statement_reader.h"

#include "import_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace corvane;
using corvane::test::Account;
using corvane::test::Dated;
using corvane::test::Fill;
using corvane::test::Line;
using corvane::test::ReadBytes;
using corvane::test::RecordingFrame;
using corvane::test::TempDir;
using corvane::test::ToVector;
using corvane::test::WriteBytes;

namespace {

// Shared setup: four register entries and a statement whose lines match two of them and add two
// more.
class ImportAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The register's "4500" and the statement's -4500 are the same payment. The check with
        // number 1043 appears in both.
        Fill(state.entries, {
                                Dated(Deposit, 20261101, "Pay", "300000", 1),
                                Dated(DebitCard, 20261201, "Shell", "4500"),
                                Dated(Check, 20261205, "Plumber", "12000", 0, "1043"),
                                Dated(ATMWithdrawal, 20261210, "Cash", "2000"),
                            });
        state.startingBalance = 5000;
        statement = Account({
            Line(20261201, -4500, "SHELL OIL", "F1", "", "POS"),
            Line(20261209, -1999, "BOOK SHOP", "F2", "", "POS"),
            Line(20261211, 250000, "PAYROLL", "F3", "", "DIRECTDEP"),
            Line(20261220, -12000, "CHECK", "F4", "1043", "CHECK"),
        });
        // The ledger balance and date become the account's last statement mark when the import is
        // applied.
        statement.hasLedgerBalance = true;
        statement.ledgerBalance = 538501;
        statement.ledgerDate = {2026, 12, 31};
    }

    // The preview as the user leaves it, accepted.
    ImportChanges Accepted() {
        ImportPreviewForm form(frame.scripted, statement, StatementFormat::Ofx, state.entries,
                               state.startingBalance, state.side);
        form.ok();
        return form.changes();
    }

    RecordingFrame frame;
    AccountState state;
    StatementAccount statement;
};

// Collects the entries as a multiset of their printed lines, so comparisons ignore order and
// position.
std::multiset<std::string> Lines(AccountState& state) {
    std::multiset<std::string> lines;
    state.entries.forEach([&](const Entry& e) { lines.insert(EntryLine(e)); });
    return lines;
}

} // namespace

TEST_F(ImportAccountTest, AnImportIsOneChange) {
    const std::vector<Entry> before = ToVector(state.entries);
    const ImportChanges changes = Accepted();
    ASSERT_EQ(changes.added.size(), 2u);
    ASSERT_EQ(changes.matched.size(), 2u);
    // Layout is returned because entries were inserted. The whole import counts as one
    // modification, and Undo becomes available.
    EXPECT_EQ(ApplyImport(state, frame, changes), EditRefresh::Layout);
    EXPECT_EQ(state.modified, 1);
    EXPECT_TRUE(frame.enabled[CmdUndo]);
    EXPECT_TRUE(CanUndo(state));
    ASSERT_EQ(state.entries.count(), 6);
    // Chronological again, the added entries in their places; the matched entries are cleared
    // and nothing else of them changed.
    const std::vector<Entry> after = ToVector(state.entries);
    EXPECT_EQ(after[1], Dated(DebitCard, 20261201, "Shell", "4500", 1));
    EXPECT_EQ(after[2], Dated(Check, 20261205, "Plumber", "12000", 1, "1043"));
    EXPECT_EQ(after[3], Dated(DebitCard, 20261209, "BOOK SHOP", "1999", 1));
    EXPECT_EQ(after[5], Dated(Deposit, 20261211, "PAYROLL", "250000", 1));
    EXPECT_EQ(state.side.importedKeys.size(), 4u);
    EXPECT_EQ(state.side.lastStatement, (ReconcileMark{{2026, 12, 31}, 538501}));

    // One Undo takes all of it back, and the import's memory with it.
    EXPECT_EQ(UndoDelete(state, frame), EditRefresh::Layout);
    EXPECT_EQ(ToVector(state.entries), before);
    EXPECT_TRUE(state.side.importedKeys.empty());
    EXPECT_FALSE(state.side.lastStatement.has_value());
    EXPECT_FALSE(frame.enabled[CmdUndo]);
    EXPECT_FALSE(CanUndo(state));
    EXPECT_EQ(state.modified, 1);
}

TEST_F(ImportAccountTest, UndoKeepsWhatWasDoneSince) {
    const std::vector<Entry> before = ToVector(state.entries);
    ApplyImport(state, frame, Accepted());
    // An entry typed after the import, and one imported entry changed by hand.
    state.entries.Insert(0, Dated(OtherDebit, 20261215, "Typed later", "100"));
    for (std::int32_t p = 1; p <= state.entries.count(); ++p) {
        Entry e = state.entries.Get(p);
        if (e.comment.str() == "BOOK SHOP") {
            e.comment = "Books for Ann";
            state.entries.Replace(p, e);
        }
    }
    // Undo takes back the rest of the import. It keeps the typed entry and the renamed added
    // entry, which keeps the cleared mark it came in with.
    UndoImport(state, frame);
    std::multiset<std::string> expected;
    for (const Entry& e : before)
        expected.insert(EntryLine(e));
    expected.insert(EntryLine(Dated(OtherDebit, 20261215, "Typed later", "100")));
    expected.insert(EntryLine(Dated(DebitCard, 20261209, "Books for Ann", "1999", 1)));
    EXPECT_EQ(Lines(state), expected);
}

// Changing by hand an entry the import added or cleared ends the import's undo, as Delete and
// Cut do: Undo never takes back part of an import. Other entries may be changed freely.
TEST_F(ImportAccountTest, ChangingAnImportedEntryEndsTheImportsUndo) {
    struct Case {
        const char* what;
        const char* comment; // of the entry changed
        bool toggle;         // Toggle Cleared Status; else Modify Entries changes the comment
        bool undoLeft;
    };
    const Case cases[] = {
        {"an added entry modified", "BOOK SHOP", false, false},
        {"a matched entry modified", "Shell", false, false},
        {"a matched entry unticked", "Plumber", true, false},
        {"an added entry unticked", "PAYROLL", true, false},
        {"an entry the import did not touch modified", "Cash", false, true},
        {"an entry the import did not touch ticked", "Cash", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case copies the register into a fresh account and imports there, so cases do not
        // see each other's changes.
        AccountState one;
        Fill(one.entries, ToVector(state.entries));
        ImportPreviewForm form(frame.scripted, statement, StatementFormat::Ofx, one.entries,
                               one.startingBalance, one.side);
        form.ok();
        ApplyImport(one, frame, form.changes());
        std::int32_t position = 0;
        for (std::int32_t p = 1; p <= one.entries.count(); ++p)
            if (one.entries.Get(p).comment.str() == c.comment)
                position = p;
        ASSERT_NE(position, 0);
        if (c.toggle) {
            ToggleClearedStatus(one, frame, position);
        } else {
            Entry e = one.entries.Get(position);
            // Modify Entries works on the selection, so the entry is both flagged as selected and
            // added to the selection list.
            e.selected = 1;
            one.entries.Replace(position, e);
            one.selection.Insert(0, position);
            ModifyEntries(one, frame, [](EntrySession& session) {
                session.workingEntry.comment = "Changed by hand";
                return EntryOutcome::Accepted;
            });
        }
        // Changing any entry the import touched ends its undo; changing other entries keeps it.
        EXPECT_EQ(one.importUndo.has_value(), c.undoLeft);
        EXPECT_EQ(CanUndo(one), c.undoLeft);
        EXPECT_EQ(frame.enabled[CmdUndo], c.undoLeft);
        // Undo takes all of the import back, or nothing of it.
        const std::multiset<std::string> before = Lines(one);
        // If the undo is left, Undo brings back the four original entries and clears the keys. If
        // it has ended, Undo changes nothing.
        UndoDelete(one, frame);
        if (c.undoLeft) {
            EXPECT_EQ(one.entries.count(), 4);
            EXPECT_TRUE(one.side.importedKeys.empty());
        } else {
            EXPECT_EQ(Lines(one), before);
            EXPECT_EQ(one.side.importedKeys.size(), 4u);
        }
    }
}

TEST_F(ImportAccountTest, KeysAndBalanceKnownBeforeStayAfterUndo) {
    // A key known before the import, with an older statement mark, must survive Undo unchanged.
    const std::string older = ImportKeys(statement)[0];
    state.side.importedKeys.insert(older);
    state.side.lastStatement = ReconcileMark{{2026, 11, 30}, 1};
    ApplyImport(state, frame, Accepted());
    UndoImport(state, frame);
    EXPECT_EQ(state.side.importedKeys, std::set<std::string>{older});
    EXPECT_EQ(state.side.lastStatement, (ReconcileMark{{2026, 11, 30}, 1}));
}

TEST_F(ImportAccountTest, OneLevelOfUndo) {
    // A deletion after the import: Undo brings the deleted entry back and leaves the import.
    ApplyImport(state, frame, Accepted());
    Entry chosen = state.entries.Get(1);
    chosen.selected = 1;
    state.entries.Replace(1, chosen);
    state.selection.Insert(0, 1);
    // Delete asks for confirmation first, and the scripted Ok answers it.
    frame.scripted.answers = {MessageAnswer::Ok};
    DeleteSelected(state, frame);
    // The deletion replaces the import's undo. Undo then restores only the deleted entry, leaving
    // the import's six entries and four keys.
    EXPECT_FALSE(state.importUndo.has_value());
    UndoDelete(state, frame);
    EXPECT_EQ(state.entries.count(), 6);
    EXPECT_EQ(state.side.importedKeys.size(), 4u);
    // An import after a deletion: the deletion's entries are gone for good.
    frame.scripted.answers = {MessageAnswer::Ok};
    state.selection.clear();
    chosen = state.entries.Get(1);
    chosen.selected = 1;
    state.entries.Replace(1, chosen);
    state.selection.Insert(0, 1);
    DeleteSelected(state, frame);
    // One deleted entry waits in the undo list before the new import.
    ASSERT_EQ(state.undoList.count(), 1);
    statement = Account({Line(20261230, -300, "FEE", "F9", "", "FEE")});
    // The import empties the deletion's undo list. Undo then takes back only the fee: 6 entries
    // less the deleted one plus the fee is 6, and undoing the fee leaves 5.
    ApplyImport(state, frame, Accepted());
    EXPECT_EQ(state.undoList.count(), 0);
    UndoDelete(state, frame);
    EXPECT_EQ(state.entries.count(), 5);
}

TEST_F(ImportAccountTest, NothingAcceptedChangesNothing) {
    // An empty change list returns None, does not mark the account modified and offers no undo.
    EXPECT_EQ(ApplyImport(state, frame, ImportChanges{}), EditRefresh::None);
    EXPECT_EQ(state.modified, 0);
    EXPECT_FALSE(CanUndo(state));
}

TEST_F(ImportAccountTest, SavedWithTheAccountAndOnlyThen) {
    TempDir dir;
    state.path = dir.file("Home.cor");
    state.fileName = "Home.cor";
    ApplyImport(state, frame, Accepted());
    // Not saved: no trace.
    frame.scripted.answers = {MessageAnswer::No};
    EXPECT_TRUE(QueryCloseAccount(state, frame.scripted));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Home.cor.imports")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Home.cor")));
    // Yes at the prompt saves both.
    frame.scripted.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(QueryCloseAccount(state, frame.scripted));
    EXPECT_EQ(state.modified, 0);
    EXPECT_EQ(ParseSideFile(ReadBytes(dir.file("Home.cor.imports"))).side, state.side);

    // Opened again, the account knows its imports: the same statement is all Already imported.
    AccountState opened;
    AccountOpenRequest request;
    request.openExisting = true;
    request.path = dir.file("Home.cor");
    request.title = "Home.cor";
    RecentFiles recent;
    // Opening reads the side file again, so all four statement lines count as already imported.
    ASSERT_EQ(OpenAccount(opened, request, frame.scripted, "", recent,
                          [](const std::string&) { return 1; }),
              OpenOutcome::Opened);
    EXPECT_EQ(opened.side, state.side);
    ImportPreviewForm again(frame.scripted, statement, StatementFormat::Ofx, opened.entries,
                            opened.startingBalance, opened.side);
    EXPECT_EQ(again.counts(), (ImportCounts{0, 0, 0, 0, 4, 0}));

    // Save As carries the list to the new name; the old one keeps its own.
    opened.importUndo.reset();
    statement = Account({Line(20261230, -300, "FEE", "F9", "", "FEE")});
    ImportPreviewForm more(frame.scripted, statement, StatementFormat::Ofx, opened.entries,
                           opened.startingBalance, opened.side);
    more.ok();
    ApplyImport(opened, frame, more.changes());
    // Save As writes five keys beside Moved.cor and leaves the four keys of Home.cor as they were.
    frame.scripted.saveChoices.push_back(FileChoice{dir.file("Moved.cor"), "Moved.cor"});
    ASSERT_EQ(SaveAccountAs(opened, frame.scripted, recent), 1);
    EXPECT_EQ(ParseSideFile(ReadBytes(dir.file("Moved.cor.imports"))).side.importedKeys.size(), 5u);
    EXPECT_EQ(ParseSideFile(ReadBytes(dir.file("Home.cor.imports"))).side.importedKeys.size(), 4u);
    // Save writes it beside the account's current name.
    UndoImport(opened, frame);
    ASSERT_EQ(SaveAccount(opened, frame.scripted), 1);
    EXPECT_EQ(ParseSideFile(ReadBytes(dir.file("Moved.cor.imports"))).side.importedKeys.size(), 4u);
}

TEST_F(ImportAccountTest, ADamagedListIsSaidOnceAndReplacedAtTheSave) {
    TempDir dir;
    state.path = dir.file("Home.cor");
    state.fileName = "Home.cor";
    ASSERT_EQ(SaveAccount(state, frame.scripted), 1);
    state.guard = AccountGuard{}; // closed
    WriteBytes(dir.file("Home.cor.imports"), "corvane-imports 1\nkey 12\n");
    AccountState opened;
    AccountOpenRequest request;
    request.openExisting = true;
    request.path = dir.file("Home.cor");
    request.title = "Home.cor";
    RecentFiles recent;
    ASSERT_EQ(OpenAccount(opened, request, frame.scripted, "", recent,
                          [](const std::string&) { return 1; }),
              OpenOutcome::Opened);
    // One message names both files and the failing line. The account still opens, with its entries
    // and empty side data.
    ASSERT_EQ(frame.scripted.messages.size(), 1u);
    EXPECT_EQ(frame.scripted.messages[0].text,
              "The list of statement lines already imported into Home.cor could not be read from "
              "Home.cor.imports (line 2: not a statement line's key).\n\nLines imported before may "
              "be offered again; the import preview matches them against the register. The list "
              "is written anew when the account is saved.");
    EXPECT_TRUE(opened.side.empty());
    EXPECT_EQ(opened.entries.count(), 4);
    // The save replaces the damaged list with one holding only the header line, because the side
    // data is empty.
    ASSERT_EQ(SaveAccount(opened, frame.scripted), 1);
    EXPECT_EQ(ReadBytes(dir.file("Home.cor.imports")), "corvane-imports 1\n");
}

TEST_F(ImportAccountTest, AListThatCannotBeWrittenIsReported) {
    TempDir dir;
    state.path = dir.file("Home.cor");
    state.fileName = "Home.cor";
    ApplyImport(state, frame, Accepted());
    // A folder where the list belongs: the account is saved, the list is not, and it is said.
    std::filesystem::create_directories(dir.path() / "Home.cor.imports");
    EXPECT_EQ(SaveAccount(state, frame.scripted), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("Home.cor")));
    ASSERT_EQ(frame.scripted.messages.size(), 1u);
    // Save still returns 1, and the message says the list was not written. The account stays
    // marked modified, which fits the message's request to save again.
    EXPECT_EQ(frame.scripted.messages[0].text.substr(0, 122),
              "Home.cor was saved, but the list of statement lines imported into it could not be "
              "written to Home.cor.imports.\n\nSave again");
    EXPECT_EQ(state.modified, 1);
}

namespace {

// Another program's register, exported as QIF, into this one: the lines it marks cleared come
// in cleared, the others uncleared (a match leaves an uncleared entry so), and Undo takes back
// every entry the import added, cleared or not.
TEST_F(ImportAccountTest, ARegistersQifComesInAsItWasAndUndoTakesItAllBack) {
    // Only two checks are in the register before the QIF is read.
    state.entries.clear();
    Fill(state.entries, {
                            Dated(Check, 20240113, "Rent January", "100000", 0, "1001"),
                            Dated(Check, 20240119, "Electric", "9999", 0, "1002"),
                        });
    const std::multiset<std::string> before = Lines(state);
    const StatementReadResult read =
        ReadStatement(ReadBytes(corvane::test::DataFile("statements/register.qif")), {});
    ASSERT_TRUE(read.ok());
    ImportPreviewForm form(frame.scripted, read.statement.accounts.at(0), StatementFormat::Qif,
                           state.entries, state.startingBalance, state.side);
    form.ok();
    ApplyImport(state, frame, form.changes());
    std::map<std::string, int> cleared;
    state.entries.forEach([&](const Entry& e) { cleared[e.comment.str()] = e.cleared; });
    // Cleared follows the QIF: lines it marks cleared come in cleared and the others uncleared,
    // even when matched to an existing entry.
    EXPECT_EQ(cleared, (std::map<std::string, int>{
                           {"Rent January", 1}, {"Cash", 1}, {"Electric", 0}, {"Refund", 0}}));
    // UndoImport restores the register exactly, removing added entries whether cleared or not.
    UndoImport(state, frame);
    EXPECT_EQ(Lines(state), before);
}

} // namespace
