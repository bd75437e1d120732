#include "account/editing.h"

#include "account/version_restore.h"

#include "account/reconcile_command.h"
#include "account/statement_import.h"
#include "entry/entry_series.h"
#include "model/account_file.h"

#include "model/clipboard_format.h"
#include "model/sort.h"
#include "platform/host.h"
#include "program/commands.h"
#include "program/frame_context.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace corvane {

namespace {

constexpr const char* kDeleteQuestion =
    "The starting balance will not be corrected for this deletion. If you want to get rid of old "
    "entries, use purge.  Continue?";

// The question names how many entries go, and says so when the entry the keyboard is on is not
// among them: a selection made earlier may lie out of sight.
bool AskDeleteQuestion(Host& host, AccountState& state, const char* verb, std::int32_t current) {
    std::int32_t count = 0;
    bool currentGoes = false;
    state.selection.forEach([&](std::int32_t p) {
        if (p >= 1 && p <= state.entries.count() && state.entries.Get(p).selected) {
            ++count;
            currentGoes = currentGoes || p == current;
        }
    });
    std::string question =
        std::to_string(count) + (count == 1 ? " entry will be " : " entries will be ") + verb;
    if (current >= 1 && !currentGoes)
        question += " (the entry you are on is not one of them)";
    question += ". ";
    return host.messageBox(question + kDeleteQuestion, "Just Checking", MessageButtons::OkCancel) ==
           MessageAnswer::Ok;
}

// Takes each entry off the front of `from` and puts it at the front of `to`, until `from` is
// empty; `each` sees every entry moved.
void NothingMore(const Entry&) {}
template <typename Each = void (*)(const Entry&)>
void MoveAllToFront(DLL<Entry>& from, DLL<Entry>& to, Each each = NothingMore) {
    while (from.count() > 0) {
        Entry e = from.Get(1);
        from.Remove(1);
        to.Insert(0, e);
        each(e);
    }
}

// The Sort By check mark follows the account's mode.
void CheckSortMode(FrameContext& frame, int mode) {
    for (int id = CmdSortByCheckNumber; id <= CmdSortByComments; ++id)
        frame.checkCommand(id, id == mode);
}

// Sorts and keeps the selection on the entries it named before.
void SortKeepingSelection(AccountState& state, int mode, const SelectionMarks& selected) {
    SortTheEntries(state.entries, mode);
    ResyncSelection(state, selected);
}

void MakeChronological(AccountState& state, FrameContext& frame, const SelectionMarks& selected) {
    SortKeepingSelection(state, SortChronological, selected);
    state.sortMode = SortChronological;
    CheckSortMode(frame, SortChronological);
}

void ClearSelection(AccountState& state, FrameContext& frame) {
    if (state.selection.count() > 0)
        state.entries.forEachMutable([](Entry& e) { e.selected = 0; });
    state.selection.clear();
    frame.setCommandState(CommandGroup::SelectionCommandsOff);
}

// After entries left the account, the selection menu items follow what is still selected.
void SelectionCommandsFollow(AccountState& state, FrameContext& frame) {
    if (state.selection.count() == 0)
        frame.setCommandState(CommandGroup::SelectionCommandsOff);
}

// Copy and the common end of Cut. False when the clipboard refused the entries; the account is
// then untouched.
bool CopyOrCut(AccountState& state, FrameContext& frame, bool cut) {
    Host& host = frame.host();
    if (!CopyOrCutEntries(host, cut, state.entries, state.undoList, state.selection)) {
        host.messageBox("Could not put the entries on the clipboard", "Error");
        return false;
    }
    frame.setCommandState(CommandGroup::SelectionCommandsOff);
    frame.enableCommand(CmdPaste, true);
    frame.enableCommand(CmdUndo, true);
    return true;
}

} // namespace

EditRefresh DeleteSelected(AccountState& state, FrameContext& frame, std::int32_t current) {
    Host& host = frame.host();
    if (state.selection.count() == 0) {
        host.messageBox("Need to select something to delete", "Need to Select First");
        return EditRefresh::None;
    }
    if (!AskDeleteQuestion(host, state, "deleted", current))
        return EditRefresh::None;
    state.undoList.clear();
    state.importUndo.reset(); // one level of undo: the deletion replaces an import's
    state.reconcileUndo = {};
    state.restoreUndo.reset();
    frame.enableCommand(CmdUndo, true);
    // The selection names every selected entry: visit those places only, from the back, so
    // that each position still names the entry it named before.
    std::vector<std::int32_t> places;
    places.reserve(static_cast<std::size_t>(state.selection.count()));
    state.selection.forEach([&](std::int32_t p) {
        if (p >= 1 && p <= state.entries.count())
            places.push_back(p);
    });
    std::sort(places.begin(), places.end(), std::greater<>());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    for (std::int32_t p : places) {
        Entry e = state.entries.Get(p);
        if (!e.selected)
            continue;
        state.entries.Remove(p);
        e.selected = 0;
        state.undoList.Insert(0, e);
    }
    state.selection.clear();
    frame.setCommandState(CommandGroup::SelectionCommandsOff);
    state.modified = 1;
    return EditRefresh::Layout;
}

EditRefresh CutSelected(AccountState& state, FrameContext& frame, std::int32_t current) {
    if (!AskDeleteQuestion(frame.host(), state, "cut", current))
        return EditRefresh::None;
    if (!CopyOrCut(state, frame, true))
        return EditRefresh::None;
    state.importUndo.reset();
    state.reconcileUndo = {};
    state.restoreUndo.reset();
    state.modified = 1;
    return EditRefresh::Layout;
}

EditRefresh CopySelected(AccountState& state, FrameContext& frame) {
    if (!CopyOrCut(state, frame, false))
        return EditRefresh::None;
    return EditRefresh::Repaint;
}

EditRefresh PasteClipboard(AccountState& state, FrameContext& frame) {
    SelectionMarks selected = MarkSelection(state);
    const int pasted = PasteEntries(frame.host(), state.entries);
    if (pasted < 0)
        return EditRefresh::None;
    SortKeepingSelection(state, state.sortMode, selected);
    state.modified = 1;
    return EditRefresh::Layout;
}

EditRefresh UndoDelete(AccountState& state, FrameContext& frame) {
    if (state.restoreUndo)
        return UndoRestore(state, frame);
    if (state.importUndo)
        return UndoImport(state, frame);
    if (state.reconcileUndo.active)
        return UndoReconcileTicks(state, frame);
    SelectionMarks selected = MarkSelection(state);
    MoveAllToFront(state.undoList, state.entries);
    frame.enableCommand(CmdUndo, false);
    MakeChronological(state, frame, selected);
    state.modified = 1;
    return EditRefresh::Layout;
}

EditRefresh PurgeOldest(AccountState& state, FrameContext& frame, int n) {
    // The dialog never returns more than the account holds; anything else does nothing.
    if (n <= 0 || n > state.entries.count())
        return EditRefresh::None;
    SelectionMarks selected = MarkSelection(state);
    SortTheEntries(state.entries, SortChronological);
    state.sortMode = SortChronological;
    CheckSortMode(frame, SortChronological);
    state.purgeList.clear();
    frame.enableCommand(CmdUndoPurge, true);
    NoteVersionReason(state, VersionReason::BeforePurge);
    for (int i = 0; i < n; ++i) {
        Entry e = state.entries.Get(1);
        e.selected = 0;
        state.entries.Remove(1);
        state.purgeList.Insert(0, e);
    }
    SortTheEntries(state.purgeList, SortChronological);
    state.purgeList.forEach([&state](const Entry& e) {
        state.startingBalance = AddCents(state.startingBalance, EntryEffect(e));
    });
    // Purged entries that were selected drop out of the selection.
    ResyncSelection(state, selected);
    SelectionCommandsFollow(state, frame);
    state.modified = 1;
    return EditRefresh::Layout;
}

EditRefresh UndoPurge(AccountState& state, FrameContext& frame) {
    SelectionMarks selected = MarkSelection(state);
    MoveAllToFront(state.purgeList, state.entries, [&state](const Entry& e) {
        state.startingBalance = AddCents(state.startingBalance, -EntryEffect(e));
    });
    state.modified = 1;
    frame.enableCommand(CmdUndoPurge, false);
    MakeChronological(state, frame, selected);
    return EditRefresh::Layout;
}

EditRefresh ChangeStartBalance(AccountState& state, Cents newBalance) {
    state.startingBalance = newBalance;
    state.modified = 1;
    // Every balance changes, and a wider one must not run into the next column.
    return EditRefresh::Layout;
}

EditRefresh ToggleClearedStatus(AccountState& state, FrameContext& frame, std::int32_t position) {
    if (position < 1 || position > state.entries.count())
        return EditRefresh::None;
    Entry e = state.entries.Get(position);
    EndImportUndoFor(state, frame, e);
    e.cleared = e.cleared == 0 ? 1 : 0;
    state.entries.Replace(position, e);
    state.modified = 1;
    // "Uncleared " is wider than "Cleared ", and the cleared balances change.
    return EditRefresh::Layout;
}

EditRefresh ModifyEntries(AccountState& state, FrameContext& frame, const EntryDialogRunner& run) {
    if (state.selection.count() == 0) {
        frame.host().messageBox(
            "There are no entries selected for modification, click on an entry to select it",
            "Error");
        return EditRefresh::None;
    }
    state.modified = 1;
    std::vector<std::int32_t> positions;
    std::vector<Entry> before;
    for (std::int32_t i = 1; i <= state.selection.count(); ++i) {
        positions.push_back(state.selection.Get(i));
        before.push_back(state.entries.Get(positions.back()));
    }
    RunModifySeries(state.entries, positions, run);
    for (std::size_t i = 0; i < positions.size() && state.importUndo; ++i) {
        Entry now = state.entries.Get(positions[i]);
        now.selected = before[i].selected;
        if (EntryLine(now) != EntryLine(before[i]))
            EndImportUndoFor(state, frame, before[i]);
    }
    ClearSelection(state, frame);
    SortTheEntries(state.entries, state.sortMode);
    return EditRefresh::Layout;
}

EditRefresh AddEntries(AccountState& state, const EntryDialogRunner& run) {
    SelectionMarks selected = MarkSelection(state);
    RunAddSeries(state.entries, run);
    SortKeepingSelection(state, state.sortMode, selected);
    state.modified = 1;
    return EditRefresh::Layout;
}

} // namespace corvane
