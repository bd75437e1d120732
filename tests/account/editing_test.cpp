/*
 * Exercises the account editing commands (delete, cut, copy, paste, undo, purge, cleared toggle,
 * starting balance, modify and add) on an AccountState loaded with six chronological entries.
 * Commands that take a frame report to RecordingFrame, which keeps the last enable and check value
 * for each command and every command group in order, while its ScriptedHost supplies message
 * answers and a clipboard. Select mirrors the program's selection by flagging each entry and
 * putting its position first in the selection list. Tests then compare entries, undo and purge
 * lists, selection, the modified flag and the recorded command state.
 */
#include "account/editing.h"

#include "account/starting_balance_form.h"
#include "model/clipboard_format.h"
#include "model/sort.h"
#include "program/commands.h"
#include "program/frame_context.h"
#include "program/program.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <map>

using namespace corvane;
using corvane::test::Fill;
using corvane::test::MakeEntry;
using corvane::test::ScriptedHost;
using corvane::test::ShownMessage;
using corvane::test::ToVector;

namespace {

// Records what the commands ask of the frame.
class RecordingFrame : public FrameContext {
public:
    // The host handed out by host(); its messages, scripted answers and clipboard are what the
    // tests inspect and set.
    ScriptedHost scripted;
    Program programState;
    // The last value asked for each command id; a command never named is absent from the map.
    std::map<int, bool> enabled;
    std::map<int, bool> checked;
    // Every group set, in call order; selectionCommandsOff looks at the last one only.
    std::vector<CommandGroup> groups;

    Program& program() override { return programState; }
    Host& host() override { return scripted; }
    void setCommandState(CommandGroup group) override { groups.push_back(group); }
    void enableCommand(int command, bool on) override { enabled[command] = on; }
    void checkCommand(int command, bool on) override { checked[command] = on; }
    // Status text, recent files and context menus are not inspected, so these calls are ignored.
    void setStatusText(int, const std::string&) override {}
    void recentFilesChanged() override {}
    void showContextMenu(int, int) override {}

    bool isEnabled(int command) const {
        // An untouched command counts as not enabled.
        auto it = enabled.find(command);
        return it != enabled.end() && it->second;
    }
    // True only when a command was explicitly disabled, so a command never named is neither
    // enabled nor grayed.
    bool isGrayed(int command) const {
        auto it = enabled.find(command);
        return it != enabled.end() && !it->second;
    }
    // Exactly one Sort By item carries the check mark.
    int checkedSortMode() const {
        // Walks the Sort By ids from CmdSortByCheckNumber to CmdSortByComments, which must be
        // numbered consecutively; it returns 0 when none is checked, -1 when a second one is
        // found, otherwise the one checked id.
        int mode = 0;
        for (int id = CmdSortByCheckNumber; id <= CmdSortByComments; ++id) {
            auto it = checked.find(id);
            if (it != checked.end() && it->second) {
                if (mode != 0)
                    return -1;
                mode = id;
            }
        }
        return mode;
    }
    bool selectionCommandsOff() const {
        // False when no group was ever set, so a command that left the group alone does not pass.
        return !groups.empty() && groups.back() == CommandGroup::SelectionCommandsOff;
    }
};

// Chronological; distinct amounts so that every sort mode gives a different order.
std::vector<Entry> Sample() {
    // The amounts 50000, 200000, 6000, 12345, 150 and 999 all differ, and the dates run from
    // January 5 to February 10, 2024, so date and amount orders never tie.
    return {
        MakeEntry(Check, "1001", "1", "5", "2024", "Rent", "50000", 1),
        MakeEntry(Deposit, "none", "1", "10", "2024", "Pay", "200000", 1),
        MakeEntry(ATMWithdrawal, "none", "1", "15", "2024", "cash", "6000", 0),
        MakeEntry(Check, "1002", "2", "1", "2024", "Power", "12345", 0),
        MakeEntry(Interest, "none", "2", "3", "2024", "none", "150", 0),
        MakeEntry(Unknown, "none", "2", "10", "2024", "odd", "999", 0),
    };
}

// Starting balance used by Load unless one is given; the purge and balance checks count from it.
constexpr Cents kStart = 100000;

void Load(AccountState& state, const std::vector<Entry>& entries, Cents start = kStart) {
    Fill(state.entries, entries);
    state.startingBalance = start;
    state.sortMode = SortChronological;
    // Cleared after filling so any 1 a test sees was set by the command under test.
    state.modified = 0;
}

// Selects the entries at the positions, in the order given (so the last one given comes first
// in the selection, as the latest selected).
void Select(AccountState& state, const std::vector<std::int32_t>& positions) {
    // Positions are 1-based; each entry is read, flagged and written back, and Insert at 0 puts
    // its position first, so Select({2, 5}) leaves the selection as 5, 2.
    for (std::int32_t p : positions) {
        Entry e = state.entries.Get(p);
        e.selected = 1;
        state.entries.Replace(p, e);
        state.selection.Insert(0, p);
    }
}

// A copy with the flag cleared, for comparing an entry to Sample whether or not it is selected.
Entry Unselected(Entry e) {
    e.selected = 0;
    return e;
}

// Adds EntryEffect of each entry to start in turn: for Sample's first two, 100000 - 50000 + 200000
// = 250000.
Cents LastRunningBalance(const std::vector<Entry>& entries, Cents start) {
    for (const Entry& e : entries)
        start += EntryEffect(e);
    return start;
}

// The selection names exactly the entries marked selected.
void ExpectSelectionTrue(AccountState& state) {
    // The count of flagged entries must equal the selection's length, and every listed position
    // must be in range and flagged, which keeps flags and list in step.
    int flagged = 0;
    for (std::int32_t p = 1; p <= state.entries.count(); ++p)
        flagged += state.entries.Get(p).selected ? 1 : 0;
    EXPECT_EQ(state.selection.count(), flagged);
    for (std::int32_t i = 1; i <= state.selection.count(); ++i) {
        std::int32_t p = state.selection.Get(i);
        // The ASSERTs stop before Get is called with a position outside 1..count.
        ASSERT_GE(p, 1);
        ASSERT_LE(p, state.entries.count());
        EXPECT_EQ(state.entries.Get(p).selected, 1) << "position " << p;
    }
}

// Delete's and Cut's question: how many entries go, then the program's warning.
ShownMessage DeleteQuestion(const std::string& count) {
    // count is the opening phrase, such as "2 entries will be deleted. ", and the fixed warning
    // follows; OkCancel lets a test answer Cancel.
    return {count + "The starting balance will not be corrected for this deletion. If you want "
                    "to get rid of old entries, use purge.  Continue?",
            "Just Checking", MessageButtons::OkCancel, MessageIcon::None};
}

class EditingTest : public ::testing::Test {
protected:
    void SetUp() override { Load(state, Sample()); }

    RecordingFrame frame;
    // Refers to the frame's own host; it is declared after frame, so frame is built before the
    // reference binds.
    ScriptedHost& host = frame.scripted;
    AccountState state;
    // An untouched copy of Sample to compare against after state changes.
    const std::vector<Entry> sample = Sample();
};

} // namespace

TEST(Editing, DeleteAndUndoOfTwoEntriesInEitherSelectionOrder) {
    const std::vector<Entry> sample = Sample();
    // Selecting 2 then 5, or 5 then 2, must give the same result.
    for (const std::vector<std::int32_t>& order :
         std::vector<std::vector<std::int32_t>>{{2, 5}, {5, 2}}) {
        SCOPED_TRACE(order[0]);
        RecordingFrame frame;
        AccountState state;
        Load(state, sample);
        Select(state, order);

        // No answer is queued for the question, and the delete goes ahead.
        EXPECT_EQ(DeleteSelected(state, frame), EditRefresh::Layout);
        EXPECT_EQ(frame.scripted.messages,
                  std::vector<ShownMessage>{DeleteQuestion("2 entries will be deleted. ")});
        EXPECT_EQ(ToVector(state.entries),
                  (std::vector<Entry>{sample[0], sample[2], sample[3], sample[5]}));
        std::vector<Entry> undo = ToVector(state.undoList);
        ASSERT_EQ(undo.size(), 2u);
        // Either order is accepted for the undo list.
        EXPECT_TRUE((undo == std::vector<Entry>{sample[1], sample[4]}) ||
                    (undo == std::vector<Entry>{sample[4], sample[1]}));
        EXPECT_EQ(state.selection.count(), 0);
        EXPECT_EQ(state.modified, 1);
        // Delete leaves the starting balance alone, as its question warns.
        EXPECT_EQ(state.startingBalance, kStart);
        EXPECT_TRUE(frame.isEnabled(CmdUndo));
        EXPECT_TRUE(frame.selectionCommandsOff());

        // Undo in another sort mode: everything back, and the register chronological again.
        SortAccount(state, SortHighToLow);
        // Cleared after the sort so the 1 seen after Undo comes from Undo alone.
        state.modified = 0;
        EXPECT_EQ(UndoDelete(state, frame), EditRefresh::Layout);
        EXPECT_EQ(ToVector(state.entries), sample);
        EXPECT_EQ(state.undoList.count(), 0);
        EXPECT_EQ(state.sortMode, SortChronological);
        // Undo moves the menu check mark to chronological as well as re-sorting the entries.
        EXPECT_EQ(frame.checkedSortMode(), CmdSortChronological);
        EXPECT_TRUE(frame.isGrayed(CmdUndo));
        EXPECT_EQ(state.modified, 1);
    }
}

TEST_F(EditingTest, DeleteAnsweredCancelChangesNothing) {
    Select(state, {3});
    // The single scripted answer cancels Delete's question.
    host.answers = {MessageAnswer::Cancel};
    EXPECT_EQ(DeleteSelected(state, frame), EditRefresh::None);
    EXPECT_EQ(host.messages,
              std::vector<ShownMessage>{DeleteQuestion("1 entry will be deleted. ")});
    EXPECT_EQ(state.entries.count(), 6);
    EXPECT_EQ(state.selection.count(), 1);
    EXPECT_EQ(state.modified, 0);
    // No command was enabled or grayed, so the frame's menus are left as they were.
    EXPECT_TRUE(frame.enabled.empty());
}

TEST_F(EditingTest, TheQuestionCountsTheEntriesAndSaysWhenTheCurrentOneStays) {
    struct Case {
        std::vector<std::int32_t> selected;
        std::int32_t current;
        bool cut;
        std::string said;
    };
    // When the current entry is selected, or is 0 for none, the question says nothing of it;
    // otherwise it adds the remark that the current entry stays.
    const Case cases[] = {
        {{2, 5}, 5, false, "2 entries will be deleted. "},
        {{2, 5}, 4, false, "2 entries will be deleted (the entry you are on is not one of them). "},
        {{1, 2, 3}, 6, true, "3 entries will be cut (the entry you are on is not one of them). "},
        {{3}, 3, true, "1 entry will be cut. "},
        {{3}, 0, false, "1 entry will be deleted. "}, // no current entry: nothing to say of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        RecordingFrame f;
        AccountState s;
        Load(s, sample);
        Select(s, c.selected);
        // Every case is cancelled, so only the question's wording is compared and the account
        // stays whole.
        f.scripted.answers = {MessageAnswer::Cancel};
        // The third argument is the position of the entry the user is on.
        EXPECT_EQ(c.cut ? CutSelected(s, f, c.current) : DeleteSelected(s, f, c.current),
                  EditRefresh::None);
        EXPECT_EQ(f.scripted.messages, std::vector<ShownMessage>{DeleteQuestion(c.said)});
        EXPECT_EQ(s.entries.count(), 6);
    }
}

TEST_F(EditingTest, ASecondDeleteLosesTheFirstForGood) {
    Select(state, {2});
    DeleteSelected(state, frame);
    Select(state, {1}); // the first entry, still at position 1
    DeleteSelected(state, frame);
    // The second delete replaced the undo list, so sample[1] cannot be brought back.
    EXPECT_EQ(ToVector(state.undoList), std::vector<Entry>{sample[0]});
    UndoDelete(state, frame);
    EXPECT_EQ(ToVector(state.entries),
              (std::vector<Entry>{sample[0], sample[2], sample[3], sample[4], sample[5]}));
}

TEST_F(EditingTest, CommandsThatNeedASelectionSaySoWhenThereIsNone) {
    struct Row {
        const char* name;
        std::function<EditRefresh()> command;
        ShownMessage message;
    };
    // Counts runs of the entry dialog; it must stay 0 because Modify with no selection never opens
    // it.
    int runs = 0;
    const std::vector<Row> rows = {
        {"delete",
         [&] { return DeleteSelected(state, frame); },
         {"Need to select something to delete", "Need to Select First", MessageButtons::Ok,
          MessageIcon::None}},
        {"modify",
         [&] {
             return ModifyEntries(state, frame, [&](EntrySession&) {
                 ++runs;
                 return EntryOutcome::Accepted;
             });
         },
         {"There are no entries selected for modification, click on an entry to select it", "Error",
          MessageButtons::Ok, MessageIcon::None}},
    };
    for (const Row& row : rows) {
        host.messages.clear();
        // Each command only shows its message and returns None.
        EXPECT_EQ(row.command(), EditRefresh::None) << row.name;
        EXPECT_EQ(host.messages, std::vector<ShownMessage>{row.message}) << row.name;
        EXPECT_EQ(ToVector(state.entries), sample) << row.name;
        EXPECT_EQ(state.modified, 0) << row.name;
    }
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(state.undoList.count(), 0);
}

TEST_F(EditingTest, PurgingEverythingFoldsTheBalanceAndUndoPurgeRestoresIt) {
    const Cents last = LastRunningBalance(sample, kStart);
    // A selection inside the purged range does not hold the purge back.
    Select(state, {4});
    // Six is every entry in the account.
    EXPECT_EQ(PurgeOldest(state, frame, 6), EditRefresh::Layout);
    EXPECT_EQ(state.entries.count(), 0);
    // The starting balance takes the last running balance, so the empty register still totals what
    // the full one did.
    EXPECT_EQ(state.startingBalance, last);
    EXPECT_EQ(ToVector(state.purgeList), sample); // chronological, none selected
    EXPECT_EQ(state.selection.count(), 0);
    EXPECT_TRUE(frame.selectionCommandsOff());
    EXPECT_TRUE(frame.isEnabled(CmdUndoPurge));
    EXPECT_EQ(state.modified, 1);
    EXPECT_TRUE(host.messages.empty());

    state.modified = 0;
    // Undo PURGE puts the entries and the old starting balance back.
    EXPECT_EQ(UndoPurge(state, frame), EditRefresh::Layout);
    EXPECT_EQ(ToVector(state.entries), sample);
    EXPECT_EQ(state.startingBalance, kStart);
    EXPECT_EQ(state.purgeList.count(), 0);
    EXPECT_TRUE(frame.isGrayed(CmdUndoPurge));
    EXPECT_EQ(state.sortMode, SortChronological);
    EXPECT_EQ(frame.checkedSortMode(), CmdSortChronological);
    EXPECT_EQ(state.modified, 1);
}

TEST_F(EditingTest, PurgeTakesTheOldestWhateverTheSortModeAndKeepsBalances) {
    SortAccount(state, SortHighToLow);
    // Set by hand as the menu would show it, so the later check proves the purge moved the mark.
    frame.checked[CmdSortHighToLow] = true;
    // The oldest entry and a later one are selected; only the later one survives.
    for (std::int32_t p = 1; p <= state.entries.count(); ++p)
        if (state.entries.Get(p) == sample[0] || state.entries.Get(p) == sample[3])
            Select(state, {p});

    // Purging 2 takes the two oldest by date, sample[0] and sample[1], though under high-to-low
    // sorting they are not the first positions.
    EXPECT_EQ(PurgeOldest(state, frame, 2), EditRefresh::Layout);
    EXPECT_EQ(ToVector(state.purgeList), (std::vector<Entry>{sample[0], sample[1]}));
    std::vector<Entry> rest = ToVector(state.entries);
    ASSERT_EQ(rest.size(), 4u);
    EXPECT_EQ(Unselected(rest[0]), sample[2]);
    EXPECT_EQ(Unselected(rest[1]), sample[3]);
    EXPECT_EQ(Unselected(rest[2]), sample[4]);
    EXPECT_EQ(Unselected(rest[3]), sample[5]);
    // Every remaining entry keeps its running balance.
    EXPECT_EQ(state.startingBalance,
              LastRunningBalance({sample[0], sample[1]}, kStart)); // 100000 - 50000 + 200000
    // The remainder is left sorted chronologically.
    EXPECT_EQ(state.sortMode, SortChronological);
    EXPECT_EQ(frame.checkedSortMode(), CmdSortChronological);
    ExpectSelectionTrue(state);
    ASSERT_EQ(state.selection.count(), 1);
    // sample[3] stays selected and is second in the chronological remainder; sample[0]'s selection
    // went with it.
    EXPECT_EQ(state.selection.Get(1), 2);

    // A second purge replaces what the first one kept for Undo PURGE.
    PurgeOldest(state, frame, 1);
    // The purge list now holds only this purge's entry.
    EXPECT_EQ(ToVector(state.purgeList), std::vector<Entry>{sample[2]});
}

TEST_F(EditingTest, PurgeOfNothingOrTooManyDoesNothing) {
    SortAccount(state, SortByType);
    std::vector<Entry> before = ToVector(state.entries);
    // 0 and -1 purge nothing and 7 is more than the six entries: each is refused whole, not cut
    // down to fit.
    for (int n : {0, -1, 7}) {
        EXPECT_EQ(PurgeOldest(state, frame, n), EditRefresh::None) << n;
        EXPECT_EQ(ToVector(state.entries), before) << n;
        EXPECT_EQ(state.startingBalance, kStart) << n;
        // Not even re-sorted: the account keeps SortByType.
        EXPECT_EQ(state.sortMode, SortByType) << n;
        EXPECT_EQ(state.modified, 0) << n;
    }
    // The frame's menus were not touched either.
    EXPECT_TRUE(frame.enabled.empty());
    EXPECT_TRUE(frame.checked.empty());
}

TEST_F(EditingTest, CutAnsweredCancelLeavesClipboardAndAccountAlone) {
    // Text already on the clipboard, which a cancelled Cut must not replace.
    host.clipboard[kClipFormatText] = "earlier";
    Select(state, {2, 5});
    host.answers = {MessageAnswer::Cancel};
    EXPECT_EQ(CutSelected(state, frame), EditRefresh::None);
    EXPECT_EQ(host.messages, std::vector<ShownMessage>{DeleteQuestion("2 entries will be cut. ")});
    // No clipboard write was attempted at all.
    EXPECT_EQ(host.clipboardWrites, 0);
    EXPECT_EQ(host.clipboard, (std::map<std::string, std::string>{{kClipFormatText, "earlier"}}));
    EXPECT_EQ(state.entries.count(), 6);
    EXPECT_EQ(state.selection.count(), 2);
    EXPECT_EQ(state.modified, 0);
    EXPECT_TRUE(frame.enabled.empty());
}

TEST_F(EditingTest, CutMovesTheEntriesToClipboardAndUndo) {
    // A leftover undo entry; after Cut the list holds only the two cut entries, so Cut replaces
    // the undo list rather than adding to it.
    Fill(state.undoList, {sample[0]});
    Select(state, {2, 5}); // 5 is the latest selected, so it is copied first
    EXPECT_EQ(CutSelected(state, frame), EditRefresh::Layout);
    // Position 5 was selected last, so sample[4] is copied before sample[1].
    EXPECT_EQ(host.clipboard[kClipFormatCorvane], BuildCorvaneClipText({sample[4], sample[1]}));
    EXPECT_EQ(ToVector(state.entries),
              (std::vector<Entry>{sample[0], sample[2], sample[3], sample[5]}));
    EXPECT_EQ(state.undoList.count(), 2);
    EXPECT_EQ(state.selection.count(), 0);
    EXPECT_EQ(state.modified, 1);
    // Paste is enabled because the clipboard now holds entries.
    EXPECT_TRUE(frame.isEnabled(CmdPaste));
    EXPECT_TRUE(frame.isEnabled(CmdUndo));
    EXPECT_TRUE(frame.selectionCommandsOff());

    // The cut entries come back into their chronological places.
    UndoDelete(state, frame);
    EXPECT_EQ(ToVector(state.entries), sample);
}

TEST_F(EditingTest, ARefusedClipboardIsReportedAndNothingIsCut) {
    // The host refuses every clipboard write.
    host.clipboardRefuses = true;
    Select(state, {2});
    EXPECT_EQ(CutSelected(state, frame), EditRefresh::None);
    // The question first, then an error for the refused clipboard.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].caption, "Error");
    EXPECT_EQ(state.entries.count(), 6);
    EXPECT_EQ(state.selection.count(), 1);
    // Nothing was cut, because the entries stay when the copy to the clipboard fails.
    EXPECT_EQ(state.modified, 0);
}

TEST_F(EditingTest, CopyClearsTheSelectionButLeavesTheAccountUnmodified) {
    // The selection list becomes 3, 6, 1, which puts sample[2], sample[5] and sample[0] on the
    // clipboard in that order.
    Select(state, {1, 6, 3});
    EXPECT_EQ(CopySelected(state, frame), EditRefresh::Repaint);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.clipboard[kClipFormatCorvane],
              BuildCorvaneClipText({sample[2], sample[5], sample[0]}));
    EXPECT_EQ(host.clipboard[kClipFormatText],
              BuildPlainClipText({sample[2], sample[5], sample[0]}));
    EXPECT_EQ(ToVector(state.entries), sample);
    EXPECT_EQ(state.selection.count(), 0);
    EXPECT_EQ(state.modified, 0);
    EXPECT_TRUE(frame.isEnabled(CmdPaste));
    // Undo is enabled after a Copy as well.
    EXPECT_TRUE(frame.isEnabled(CmdUndo));
    EXPECT_TRUE(frame.selectionCommandsOff());

    // Undo right after a Copy restores nothing but sorts chronologically and marks the change.
    SortAccount(state, SortReverseChronological);
    // The undo list is empty here, so Undo only re-sorts chronologically and marks the account
    // modified.
    EXPECT_EQ(UndoDelete(state, frame), EditRefresh::Layout);
    EXPECT_EQ(ToVector(state.entries), sample);
    EXPECT_EQ(state.sortMode, SortChronological);
    EXPECT_EQ(state.modified, 1);
}

TEST_F(EditingTest, PasteSortsByTheAccountsModeAndKeepsItsSelection) {
    Select(state, {1, 3});
    CopySelected(state, frame);

    RecordingFrame other;
    // Another window's host given the same clipboard contents.
    other.scripted.clipboard = host.clipboard;
    AccountState target;
    Load(target, {sample[5], sample[1]});
    // 999 comes before 200000.
    SortAccount(target, SortLowToHigh); // 999, 200000
    // Position 2 is the deposit.
    Select(target, {2});                // the deposit
    EXPECT_EQ(PasteClipboard(target, other), EditRefresh::Layout);
    EXPECT_TRUE(other.scripted.messages.empty());
    std::vector<Entry> now = ToVector(target.entries);
    ASSERT_EQ(now.size(), 4u);
    // The pasted 6000 and 50000 fall between, giving 999, 6000, 50000, 200000.
    EXPECT_EQ(now[0], sample[5]);
    // Pasted entries arrive unselected, since they equal Sample exactly.
    EXPECT_EQ(now[1], sample[2]);
    EXPECT_EQ(now[2], sample[0]);
    EXPECT_EQ(Unselected(now[3]), sample[1]);
    EXPECT_EQ(target.sortMode, SortLowToHigh);
    EXPECT_EQ(target.modified, 1);
    ExpectSelectionTrue(target);
    ASSERT_EQ(target.selection.count(), 1);
    // The selection followed the deposit from position 2 to position 4.
    EXPECT_EQ(target.selection.Get(1), 4);
}

TEST_F(EditingTest, PasteOfForeignTextIsRefused) {
    // Only plain text is on the clipboard, with no entries in the program's own format.
    host.clipboard[kClipFormatText] = "some words from another program";
    EXPECT_EQ(PasteClipboard(state, frame), EditRefresh::None);
    const ShownMessage refused{"Unsupported Clipboard Format, Corvane can only paste entries cut "
                               "out of a Corvane Document.  Use Cut Entries or Copy Entries to "
                               "Cut or Copy Corvane Formatted Entries. ",
                               "Error", MessageButtons::Ok, MessageIcon::None};
    EXPECT_EQ(host.messages, std::vector<ShownMessage>{refused});
    EXPECT_EQ(ToVector(state.entries), sample);
    EXPECT_EQ(state.modified, 0);
}

TEST_F(EditingTest, ToggleClearedInvertsOnlyTheContextEntry) {
    struct Row {
        std::int32_t cleared;
        std::int32_t expected;
    };
    // A cleared value of 2 becomes 0, so any non-zero value counts as cleared.
    for (const Row& row : std::vector<Row>{{1, 0}, {0, 1}, {2, 0}}) {
        AccountState one;
        std::vector<Entry> entries = sample;
        entries[3].cleared = row.cleared;
        Load(one, entries);
        // The position names the context entry; the selection plays no part.
        EXPECT_EQ(ToggleClearedStatus(one, frame, 4), EditRefresh::Layout);
        std::vector<Entry> after = ToVector(one.entries);
        EXPECT_EQ(after[3].cleared, row.expected) << row.cleared;
        // With the flag restored the whole list must match, so nothing but entry 4's cleared value
        // changed.
        after[3].cleared = row.cleared;
        EXPECT_EQ(after, entries);
        EXPECT_EQ(one.modified, 1);
    }
    // Positions outside 1..6 are ignored and change nothing.
    for (std::int32_t position : {0, 7, -3}) {
        EXPECT_EQ(ToggleClearedStatus(state, frame, position), EditRefresh::None) << position;
        EXPECT_EQ(ToVector(state.entries), sample);
        EXPECT_EQ(state.modified, 0);
    }
}

TEST_F(EditingTest, StartBalanceMarksTheAccountModifiedEvenAfterQuit) {
    StartingBalanceForm form(host, state.startingBalance);
    // Quit leaves the form's result at the balance it was given.
    ASSERT_TRUE(form.quit());
    // Marked modified even though the balance is unchanged.
    EXPECT_EQ(ChangeStartBalance(state, form.result()), EditRefresh::Layout);
    EXPECT_EQ(state.startingBalance, kStart);
    EXPECT_EQ(state.modified, 1);

    // A negative balance is taken as given.
    EXPECT_EQ(ChangeStartBalance(state, -2550), EditRefresh::Layout);
    EXPECT_EQ(state.startingBalance, -2550);
}

TEST(Editing, ModifyRunsTheSelectionLatestFirstUntilCancelled) {
    const std::vector<Entry> sample = Sample();
    struct Row {
        std::vector<EntryOutcome> outcomes;
        std::vector<std::string> changed; // comments afterwards, in list order
        int runs;
    };
    const std::vector<Row> rows = {
        {{EntryOutcome::Accepted, EntryOutcome::Accepted},
         {"Rent", "run 2", "cash", "run 1", "none", "odd"},
         2},
        {{EntryOutcome::Accepted, EntryOutcome::Cancelled},
         {"Rent", "Pay", "cash", "run 1", "none", "odd"},
         2},
        {{EntryOutcome::Cancelled}, {"Rent", "Pay", "cash", "Power", "none", "odd"}, 1},
    };
    for (const Row& row : rows) {
        RecordingFrame frame;
        AccountState state;
        Load(state, sample);
        // The selection list is 4, 2, so position 4 is edited first.
        Select(state, {2, 4}); // 4 is the latest selected
        std::vector<Entry> seen;
        std::size_t run = 0;
        EXPECT_EQ(ModifyEntries(state, frame,
                                [&](EntrySession& session) {
                                    EXPECT_FALSE(session.addMode);
                                    EXPECT_EQ(session.entryList, &state.entries);
                                    seen.push_back(Unselected(session.workingEntry));
                                    // at() throws if the command runs more often than outcomes are
                                    // listed, which catches an extra run.
                                    EntryOutcome outcome = row.outcomes.at(run++);
                                    // run was already incremented, so the first accepted run
                                    // writes "run 1".
                                    if (outcome != EntryOutcome::Cancelled)
                                        session.workingEntry.comment = "run " + std::to_string(run);
                                    return outcome;
                                }),
                  EditRefresh::Layout);
        EXPECT_EQ(static_cast<int>(seen.size()), row.runs);
        // The first run always edits sample[3], the latest selected; a cancel there ends Modify
        // before position 2 is reached.
        EXPECT_EQ(seen[0], sample[3]);
        if (row.runs > 1) {
            EXPECT_EQ(seen[1], sample[1]);
        }
        std::vector<std::string> comments;
        for (const Entry& e : ToVector(state.entries)) {
            comments.push_back(e.comment.str());
            EXPECT_EQ(e.selected, 0);
        }
        EXPECT_EQ(comments, row.changed);
        EXPECT_EQ(state.selection.count(), 0);
        EXPECT_TRUE(frame.selectionCommandsOff());
        // Set even when the first run was cancelled and nothing changed.
        EXPECT_EQ(state.modified, 1); // also when the first run was cancelled
    }
}

TEST_F(EditingTest, ModifySortsByTheAccountsModeAfterwards) {
    // The deposit, 200000, is at position 1.
    SortAccount(state, SortHighToLow); // the deposit first
    Select(state, {1});
    ModifyEntries(state, frame, [](EntrySession& session) {
        // Now the smallest amount, so re-sorting high-to-low moves it to the end.
        session.workingEntry.amount = "1";
        return EntryOutcome::Accepted;
    });
    EXPECT_EQ(state.sortMode, SortHighToLow);
    EXPECT_EQ(state.entries.Get(6).comment.str(), "Pay");
    EXPECT_EQ(state.entries.Get(6).amount.str(), "1");
}

TEST_F(EditingTest, AddProposesTheNewestDateAndRunsUntilClosedForGood) {
    SortAccount(state, SortHighToLow);
    Select(state, {1}); // the deposit, the largest amount
    int runs = 0;
    const Entry added1 = MakeEntry(Check, "1003", "2", "11", "2024", "Gas", "4000");
    const Entry added2 = MakeEntry(Deposit, "none", "2", "12", "2024", "Gift", "300000");
    EXPECT_EQ(AddEntries(state,
                         [&](EntrySession& session) {
                             ++runs;
                             EXPECT_TRUE(session.addMode);
                             EXPECT_EQ(session.entryList, &state.entries);
                             // Only the first run of the series is marked first.
                             EXPECT_EQ(session.firstOfSeries, runs == 1);
                             EXPECT_TRUE(session.hasDefaultDate);
                             // The default date is the newest date in the account, February 10,
                             // 2024 from sample[5], although the sort is high-to-low.
                             EXPECT_EQ(session.defaultMonth.str(), "2");
                             EXPECT_EQ(session.defaultDay.str(), "10");
                             EXPECT_EQ(session.defaultYear.str(), "2024");
                             if (runs == 1) {
                                 // The first run starts from a copy of the newest entry.
                                 EXPECT_EQ(session.workingEntry, sample[5]);
                                 session.workingEntry = added1;
                                 return EntryOutcome::Accepted;
                             }
                             session.workingEntry = added2;
                             // AcceptedAndStop adds this entry and ends the series.
                             return EntryOutcome::AcceptedAndStop;
                         }),
              EditRefresh::Layout);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(state.entries.count(), 8);
    // Sorted by the account's own mode, which Add keeps.
    EXPECT_EQ(state.sortMode, SortHighToLow);
    // The 300000 deposit now tops the high-to-low order.
    EXPECT_EQ(state.entries.Get(1), added2);
    // sample[4], 150, is the smallest and comes last.
    EXPECT_EQ(state.entries.Get(8), sample[4]);
    EXPECT_EQ(state.modified, 1);
    ExpectSelectionTrue(state);
    ASSERT_EQ(state.selection.count(), 1);
    // The selection still names the deposit after it moved.
    EXPECT_EQ(Unselected(state.entries.Get(state.selection.Get(1))), sample[1]);
}

TEST(Editing, AddEndsOnCancelOrOnTheStopFlag) {
    const std::vector<Entry> sample = Sample();
    struct Row {
        const char* name;
        std::vector<EntryOutcome> outcomes;
        bool setStopFlagOnRun2;
        int added;
    };
    const std::vector<Row> rows = {
        {"first cancelled", {EntryOutcome::Cancelled}, false, 0},
        {"cancel in the middle",
         {EntryOutcome::Accepted, EntryOutcome::Accepted, EntryOutcome::Cancelled},
         false,
         2},
        {"stop flag", {EntryOutcome::Accepted, EntryOutcome::Accepted}, true, 2},
    };
    for (const Row& row : rows) {
        AccountState state;
        Load(state, sample);
        std::size_t run = 0;
        AddEntries(state, [&](EntrySession& session) {
            // The flag starts false on each run, so the command clears it rather than carrying it
            // over.
            EXPECT_FALSE(session.stopAfterEntry) << row.name;
            EntryOutcome outcome = row.outcomes.at(run++);
            // run was incremented already, so run == 2 is the second call.
            if (row.setStopFlagOnRun2 && run == 2)
                session.stopAfterEntry = true;
            // Set on every run, cancelled ones too, so counting "added" shows which runs were
            // kept.
            session.workingEntry.comment = "added";
            return outcome;
        });
        // No further run follows a cancel or the stop flag.
        EXPECT_EQ(run, row.outcomes.size()) << row.name;
        int added = 0;
        for (const Entry& e : ToVector(state.entries))
            added += e.comment.view() == "added" ? 1 : 0;
        EXPECT_EQ(added, row.added) << row.name;
        // Marked modified even when nothing was added.
        EXPECT_EQ(state.modified, 1) << row.name;
    }
}

TEST_F(EditingTest, AddToAnEmptyAccountHasNoDefaultDate) {
    AccountState empty;
    AddEntries(empty, [&](EntrySession& session) {
        // An account with no entries has no date to propose.
        EXPECT_FALSE(session.hasDefaultDate);
        EXPECT_EQ(session.entryList->count(), 0);
        return EntryOutcome::Cancelled;
    });
    EXPECT_EQ(empty.entries.count(), 0);
    EXPECT_EQ(empty.modified, 1);
}

TEST_F(EditingTest, AnAddedEntryIsNeverShownSelected) {
    // The newest entry is what the dialog starts from, and it is selected; its flag must not be
    // copied into the added entry.
    Select(state, {6}); // the newest entry, which the dialog starts from
    AddEntries(state, [](EntrySession& session) {
        session.workingEntry.amount = "777";
        return EntryOutcome::AcceptedAndStop;
    });
    ExpectSelectionTrue(state);
    // Still only the original entry is selected.
    EXPECT_EQ(state.selection.count(), 1);
}
