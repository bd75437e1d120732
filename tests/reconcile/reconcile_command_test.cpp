/*
 * Tests the Entries > Reconcile... command end to end: ReconcileAccount runs a scripted start
 * dialog and a scripted reconcile window against an AccountState, then the tests check the
 * entries' cleared flags, the recorded last reconcile, the modified count, the Undo command state
 * and the reconcile undo record. Each test builds on the fixture's nine-entry book, a 1000.00
 * starting balance, an October reconcile and an imported November statement. UndoDelete is then
 * run to check that a reconcile can be taken back. Later tests show that a reconcile and a Delete
 * share one undo: whichever comes second replaces the other.
 */
#include "account/editing.h"
#include "account/reconcile_command.h"

#include "model/sort.h"
#include "program/commands.h"
#include "program/frame_context.h"
#include "program/program.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace corvane;
using corvane::test::Fill;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using corvane::test::ToVector;
using List = ReconcileForm::List;

namespace {

// A FrameContext that does nothing except hand out its own Program and ScriptedHost and record
// each enableCommand call in the map, so a test can tell whether Undo was switched on or touched
// at all.
class RecordingFrame : public FrameContext {
public:
    ScriptedHost scripted;
    Program programState;
    std::map<int, bool> enabled;

    Program& program() override { return programState; }
    Host& host() override { return scripted; }
    void setCommandState(CommandGroup) override {}
    void enableCommand(int command, bool on) override { enabled[command] = on; }
    void checkCommand(int, bool) override {}
    void setStatusText(int, const std::string&) override {}
    void recentFilesChanged() override {}
    void showContextMenu(int, int) override {}
};

// Reconciled to 10/31/26 at 600.00; the November statement shows the late check, the pay, the
// cash, the power bill and the interest, and closes at 2393.05.
std::vector<Entry> Book() {
    // Amounts are cents as text and the last argument is the cleared flag. The November statement
    // works out as 600.00 + 2000.00 pay + 1.50 interest - 25.00 - 60.00 - 123.45 = 2393.05; the
    // odd entry, the coffee and the gift are not on it.
    return {
        MakeEntry(Check, "990", "10", "20", "2026", "Old rent", "40000", 1),
        MakeEntry(Check, "991", "10", "25", "2026", "Late check", "2500", 0),
        MakeEntry(Deposit, "none", "11", "1", "2026", "Pay", "200000", 1),
        MakeEntry(ATMWithdrawal, "none", "11", "5", "2026", "cash", "6000", 0),
        MakeEntry(Check, "1002", "11", "20", "2026", "Power", "12345", 0),
        MakeEntry(Unknown, "none", "11", "21", "2026", "odd", "999", 0),
        MakeEntry(Interest, "none", "11", "30", "2026", "none", "150", 0),
        MakeEntry(DebitCard, "none", "12", "2", "2026", "Coffee", "450", 1),
        MakeEntry(Deposit, "none", "12", "5", "2026", "Gift", "10000", 0),
    };
}

// Marks hold a date and a balance in cents: 60000 is 600.00 and 239305 is 2393.05.
const ReconcileMark kOctober{{2026, 10, 31}, 60000};
const ReconcileMark kNovember{{2026, 11, 30}, 239305};

// One flag per entry in register order, so the comparisons with kBefore and kAgreed are by
// position.
std::vector<int> ClearedFlags(AccountState& state) {
    std::vector<int> flags;
    for (const Entry& e : ToVector(state.entries))
        flags.push_back(e.cleared);
    return flags;
}

// Toggles only the first row whose comment matches, and fails the test without stopping it when no
// row does.
void Toggle(ReconcileForm& form, List list, const std::string& comment) {
    for (std::size_t r = 0; r < form.rowCount(list); ++r)
        if (form.cellText(list, r, ReconcileForm::ColComment) == comment) {
            form.toggle(list, r);
            return;
        }
    ADD_FAILURE() << comment << " is not listed";
}

// What the user does in the window.
using WindowScript = std::function<void(ReconcileForm&)>;

// Ticks the three outstanding debits, unticks the coffee (cleared, but dated after the statement),
// and ticks the interest, whose comment is "none", in the credits. This brings the difference to
// zero.
void TickTheStatement(ReconcileForm& form) {
    for (const char* c : {"Late check", "cash", "Power", "Coffee"})
        Toggle(form, ReconcileForm::Debits, c);
    Toggle(form, ReconcileForm::Credits, "none");
}

class ReconcileCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill(state.entries, Book());
        state.startingBalance = 100000;
        state.side.lastReconcile = kOctober;
        // Today is in December; the import saw November's closing balance.
        state.side.lastStatement = kNovember;
    }

    // Entries > Reconcile... with the proposed statement accepted (or the start cancelled).
    EditRefresh reconcile(const WindowScript& script, bool startAccepted = true) {
        return ReconcileAccount(
            state, frame,
            [startAccepted](ReconcileStartForm& start) {
                // A statement with no proposed balance leaves the field empty; typing "0" keeps
                // accept() from refusing a blank amount.
                if (start.text(ReconcileStartForm::kIdBalance).empty())
                    start.type(ReconcileStartForm::kIdBalance, "0");
                // When the start is meant to be cancelled, accept() is never called because of the
                // short circuit, so the window script does not run.
                return startAccepted && start.accept();
            },
            script);
    }

    AccountState state;
    RecordingFrame frame;
};

// The book's own flags, in the order the entries are listed.
const std::vector<int> kBefore = {1, 0, 1, 0, 0, 0, 0, 1, 0};
// The flags after TickTheStatement: positions 2, 4, 5 and 7 go to 1, the coffee at 8 goes to 0,
// and the odd entry and the gift stay 0.
const std::vector<int> kAgreed = {1, 1, 1, 1, 1, 0, 1, 0, 0};

} // namespace

TEST_F(ReconcileCommandTest, FinishAppliesTheTicksAsOneChangeAndRecordsTheStatement) {
    std::vector<Entry> before = ToVector(state.entries);
    EXPECT_EQ(reconcile([](ReconcileForm& form) {
                  TickTheStatement(form);
                  EXPECT_TRUE(form.finish());
              }),
              EditRefresh::Layout);
    // Layout is the refresh result for a reconcile that changed something; a change that leaves
    // everything as it was returns None.
    EXPECT_EQ(ClearedFlags(state), kAgreed);
    EXPECT_EQ(state.side.lastReconcile, kNovember);
    EXPECT_EQ(state.modified, 1);
    EXPECT_TRUE(frame.enabled[CmdUndo]);
    EXPECT_TRUE(state.reconcileUndo.active);
    EXPECT_EQ(ReconciledText(state), "Reconciled to 11/30/26");
}

namespace {

// The refresh, flags and last reconcile a way of ending should leave behind. undoable says whether
// a reconcile undo is recorded, the file counted modified once and the Undo command touched.
struct OutcomeCase {
    const char* name;
    WindowScript script;
    bool startAccepted;
    EditRefresh refresh;
    std::vector<int> cleared;
    std::optional<ReconcileMark> lastReconcile;
    bool undoable;
};

const OutcomeCase kOutcomes[] = {
    {"finish later keeps the ticks without a reconcile",
     [](ReconcileForm& f) {
         // Only the cash at position 4 changes, so the flags differ from kBefore in that one
         // place, and October stays the last reconcile.
         Toggle(f, ReconcileForm::Debits, "cash");
         EXPECT_TRUE(f.finishLater());
     },
     true,
     EditRefresh::Layout,
     {1, 0, 1, 1, 0, 0, 0, 1, 0},
     kOctober,
     true},
    {"finish later with nothing changed changes nothing",
     [](ReconcileForm& f) { EXPECT_TRUE(f.finishLater()); }, true, EditRefresh::None, kBefore,
     kOctober, false},
    {"finish anyway records the statement with a difference",
     [](ReconcileForm& f) {
         Toggle(f, ReconcileForm::Debits, "cash");
         EXPECT_TRUE(f.finishAnyway());
     },
     true,
     EditRefresh::Layout,
     {1, 0, 1, 1, 0, 0, 0, 1, 0},
     kNovember,
     true},
    {"cancel puts every tick back",
     [](ReconcileForm& f) {
         TickTheStatement(f);
         EXPECT_TRUE(f.cancel());
     },
     true, EditRefresh::None, kBefore, kOctober, false},
    {"closing the start dialog opens no window",
     [](ReconcileForm&) { ADD_FAILURE() << "the window opened"; }, false, EditRefresh::None,
     kBefore, kOctober, false},
};

} // namespace

TEST_F(ReconcileCommandTest, WhatEachWayOfEndingChanges) {
    for (const OutcomeCase& c : kOutcomes) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by every case in the loop, so SetUp runs again to refill the book.
        // The counters and the recorded commands are reset so each case starts from nothing.
        SetUp();
        state.modified = 0;
        state.reconcileUndo = {};
        frame.enabled.clear();
        EXPECT_EQ(reconcile(c.script, c.startAccepted), c.refresh);
        EXPECT_EQ(ClearedFlags(state), c.cleared);
        EXPECT_EQ(state.side.lastReconcile, c.lastReconcile);
        EXPECT_EQ(state.reconcileUndo.active, c.undoable);
        EXPECT_EQ(state.modified, c.undoable ? 1 : 0);
        // Counting rather than reading the value checks that the ways which change nothing never
        // call enableCommand for Undo at all.
        EXPECT_EQ(frame.enabled.count(CmdUndo) > 0, c.undoable);
    }
}

TEST_F(ReconcileCommandTest, FinishWithNothingToTickStillRecordsTheReconcile) {
    // Each forEachMutable call starts a fresh counter at zero, so ++i == p marks the 1-based
    // position p. Positions 2, 4, 5 and 7 are set cleared here.
    for (int p : {2, 4, 5, 7})
        state.entries.forEachMutable([&, i = 0](Entry& e) mutable {
            if (++i == p)
                e.cleared = 1;
        });
    // Unclearing the coffee at 8 makes the flags equal kAgreed before the window opens. The
    // difference is then already zero and finish() succeeds with no tick to change.
    state.entries.forEachMutable([i = 0](Entry& e) mutable {
        if (++i == 8)
            e.cleared = 0;
    });
    // changes() counts edits to the list. It is compared after Finish to show that recording the
    // reconcile wrote no entry.
    const std::uint64_t untouched = state.entries.changes();
    EXPECT_EQ(reconcile([](ReconcileForm& f) { EXPECT_TRUE(f.finish()); }), EditRefresh::Layout);
    EXPECT_EQ(state.side.lastReconcile, kNovember);
    EXPECT_EQ(state.entries.changes(), untouched); // no entry was touched
    EXPECT_EQ(state.modified, 1);                  // the side file changed
    frame.enabled.clear();
    // Even with no ticks to put back, Undo still restores October as the last reconcile.
    EXPECT_EQ(UndoDelete(state, frame), EditRefresh::Layout);
    EXPECT_EQ(state.side.lastReconcile, kOctober);
}

TEST_F(ReconcileCommandTest, UndoAfterFinishPutsTheTicksAndTheLastReconcileBack) {
    reconcile([](ReconcileForm& f) {
        TickTheStatement(f);
        f.finish();
    });
    // Finishing already counted one modification; the count is cleared so the check below sees the
    // one Undo makes.
    state.modified = 0;
    EXPECT_EQ(UndoDelete(state, frame), EditRefresh::Layout);
    EXPECT_EQ(ClearedFlags(state), kBefore);
    EXPECT_EQ(state.side.lastReconcile, kOctober);
    EXPECT_FALSE(frame.enabled[CmdUndo]);
    EXPECT_FALSE(state.reconcileUndo.active);
    EXPECT_EQ(state.modified, 1);
    // Undo restores only cleared flags in place; it brings back no entries and removes none.
    EXPECT_EQ(state.entries.count(), 9); // nothing brought back or lost
    EXPECT_EQ(ReconciledText(state), "Reconciled to 10/31/26");
}

TEST_F(ReconcileCommandTest, UndoFindsTheEntriesWhereverTheyMovedAndSparesLaterEdits) {
    reconcile([](ReconcileForm& f) {
        TickTheStatement(f);
        f.finish();
    });
    // The register is sorted another way, and the cash is unticked again by hand.
    SortAccount(state, SortHighToLow);
    // Positions are 1-based and shift with the sort, so the cash is looked up by its comment after
    // sorting high to low.
    std::int32_t cash = 0;
    for (std::int32_t p = 1; p <= state.entries.count(); ++p)
        if (state.entries.Get(p).comment == std::string_view("cash"))
            cash = p;
    // Unticks the cash by hand after the reconcile had ticked it. This is the later edit that Undo
    // must leave alone.
    ToggleClearedStatus(state, frame, cash);
    UndoDelete(state, frame);
    // Sorting back to date order lines the entries up with kBefore again, whatever order Undo left
    // them in.
    SortAccount(state, SortChronological);
    // The cash stays as the later edit left it; the others go back.
    EXPECT_EQ(ClearedFlags(state), kBefore);
}

TEST_F(ReconcileCommandTest, IdenticalEntriesAreTakenBackOneForOne) {
    // Three entries that compare equal in every field. Only their cleared flags tell them apart.
    std::vector<Entry> book = {
        MakeEntry(DebitCard, "none", "11", "3", "2026", "Coffee", "450", 1),
        MakeEntry(DebitCard, "none", "11", "3", "2026", "Coffee", "450", 0),
        MakeEntry(DebitCard, "none", "11", "3", "2026", "Coffee", "450", 0),
    };
    Fill(state.entries, book);
    // With no side file there is no last reconcile, so all three entries are listed.
    state.side = {};
    reconcile([](ReconcileForm& f) {
        // Rows are 0-based, so this ticks the second line shown.
        f.toggle(ReconcileForm::Debits, 1);
        f.finishLater();
    });
    EXPECT_EQ(ClearedFlags(state), (std::vector<int>{1, 1, 0}));
    UndoDelete(state, frame);
    // Undo clears exactly one of the two now-cleared coffees. The one that was cleared before the
    // reconcile stays cleared.
    EXPECT_EQ(ClearedFlags(state), (std::vector<int>{1, 0, 0}));
}

TEST_F(ReconcileCommandTest, ADeleteAfterwardsReplacesTheUndoAndAReconcileReplacesADeletes) {
    reconcile([](ReconcileForm& f) {
        TickTheStatement(f);
        f.finish();
    });
    // Delete the gift: Undo now brings it back and leaves the reconcile alone.
    Entry gift = state.entries.Get(9);
    // DeleteSelected works on entries marked selected and listed in the selection, so both are set
    // for the gift at position 9.
    gift.selected = 1;
    state.entries.Replace(9, gift);
    state.selection.Insert(0, 9);
    // The scripted host answers the delete confirmation with Ok.
    frame.scripted.answers = {MessageAnswer::Ok};
    DeleteSelected(state, frame);
    // A Delete after a reconcile drops the reconcile undo, so the Undo that follows brings the
    // gift back and keeps the November ticks and mark.
    EXPECT_FALSE(state.reconcileUndo.active);
    UndoDelete(state, frame);
    EXPECT_EQ(state.entries.count(), 9);
    EXPECT_EQ(ClearedFlags(state), kAgreed);
    EXPECT_EQ(state.side.lastReconcile, kNovember);

    // And the other way round: the entries of a Delete cannot come back after a reconcile.
    state.entries.Replace(9, gift);
    state.selection.Insert(0, 9);
    frame.scripted.answers = {MessageAnswer::Ok};
    DeleteSelected(state, frame);
    ASSERT_EQ(state.undoList.count(), 1);
    // Without an imported statement the start dialog proposes no balance, and the start script
    // types "0".
    state.side.lastStatement.reset();
    reconcile([](ReconcileForm& f) {
        f.toggle(ReconcileForm::Debits, 0); // the coffee, unticked in November
        f.finishLater();
    });
    // The reconcile empties the undo list the Delete left, so the Undo below brings back no entry
    // and eight remain.
    EXPECT_EQ(state.undoList.count(), 0);
    UndoDelete(state, frame);
    EXPECT_EQ(state.entries.count(), 8);
}

TEST_F(ReconcileCommandTest, TheStatusNoteUsesTwoDigitsForEachPart) {
    EXPECT_EQ(ReconciledText(state), "Reconciled to 10/31/26");
    // Month, day and year are each padded to two digits, so 2005-03-07 shows as 03/07/05.
    state.side.lastReconcile = ReconcileMark{{2005, 3, 7}, 0};
    EXPECT_EQ(ReconciledText(state), "Reconciled to 03/07/05");
    state.side.lastReconcile.reset();
    // With no last reconcile the note is empty.
    EXPECT_EQ(ReconciledText(state), "");
}
