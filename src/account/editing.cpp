#include "account/editing.h"

#include "account/statement_import.h"
#include "entry/entry_series.h"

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

bool AskDeleteQuestion(Host& host) {
    return host.messageBox(kDeleteQuestion, "Just Checking", MessageButtons::OkCancel) ==
           MessageAnswer::Ok;
}

// Takes each entry off the front of `from` and puts it at the front of `to`, until `from` is
// empty; `each` sees every entry moved.
template <typename Each> void MoveAllToFront(DLL<Entry>& from, DLL<Entry>& to, Each each) {
    while (from.count() > 0) {
        Entry e = from.Get(1);
        from.Remove(1);
        to.Insert(0, e);
        each(e);
    }
}

// A command's record of what it changed starts empty: "anything may have changed".
EntryChanges& FreshChanges(AccountState& state) {
    state.changes.clear();
    return state.changes;
}

// The first n entries, where the commands that add put the new ones before sorting.
void NoteFirstAdded(AccountState& state, std::int32_t n) {
    std::int32_t p = 0;
    for (auto it = state.entries.begin(); p < n && it != state.entries.end(); ++it, ++p)
        state.changes.added.push_back(*it);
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

EditRefresh DeleteSelected(AccountState& state, FrameContext& frame) {
    Host& host = frame.host();
    if (state.selection.count() == 0) {
        host.messageBox("Need to select something to delete", "Need to Select First");
        return EditRefresh::None;
    }
    if (!AskDeleteQuestion(host))
        return EditRefresh::None;
    EntryChanges& changes = FreshChanges(state);
    state.undoList.clear();
    state.importUndo.reset(); // one level of undo: the deletion replaces an import's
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
        changes.removed.push_back(e);
    }
    changes.described = true;
    state.selection.clear();
    frame.setCommandState(CommandGroup::SelectionCommandsOff);
    state.modified = 1;
    return EditRefresh::Layout;
}

EditRefresh CutSelected(AccountState& state, FrameContext& frame) {
    if (!AskDeleteQuestion(frame.host()))
        return EditRefresh::None;
    if (!CopyOrCut(state, frame, true))
        return EditRefresh::None;
    state.importUndo.reset();
    EntryChanges& changes = FreshChanges(state);
    state.undoList.forEach([&changes](const Entry& e) { changes.removed.push_back(e); });
    changes.described = true;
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
    EntryChanges& changes = FreshChanges(state);
    NoteFirstAdded(state, pasted);
    SortKeepingSelection(state, state.sortMode, selected);
    changes.described = changes.sorted = true;
    state.modified = 1;
    return EditRefresh::Layout;
}

EditRefresh UndoDelete(AccountState& state, FrameContext& frame) {
    if (state.importUndo)
        return UndoImport(state, frame);
    SelectionMarks selected = MarkSelection(state);
    EntryChanges& changes = FreshChanges(state);
    // Back into a chronological register the entries are all that changed; from another
    // order every entry moves.
    changes.described = state.sortMode == SortChronological;
    MoveAllToFront(state.undoList, state.entries, [&changes](const Entry& e) {
        if (changes.described)
            changes.added.push_back(e);
    });
    frame.enableCommand(CmdUndo, false);
    MakeChronological(state, frame, selected);
    changes.sorted = true;
    state.modified = 1;
    return EditRefresh::Layout;
}

EditRefresh PurgeOldest(AccountState& state, FrameContext& frame, int n) {
    // The dialog never returns more than the account holds; anything else does nothing.
    if (n <= 0 || n > state.entries.count())
        return EditRefresh::None;
    SelectionMarks selected = MarkSelection(state);
    FreshChanges(state).sorted = true; // the oldest go from a sorted list
    SortTheEntries(state.entries, SortChronological);
    state.sortMode = SortChronological;
    CheckSortMode(frame, SortChronological);
    state.purgeList.clear();
    frame.enableCommand(CmdUndoPurge, true);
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
    FreshChanges(state).sorted = true;
    MoveAllToFront(state.purgeList, state.entries, [&state](const Entry& e) {
        state.startingBalance = AddCents(state.startingBalance, -EntryEffect(e));
    });
    state.modified = 1;
    frame.enableCommand(CmdUndoPurge, false);
    MakeChronological(state, frame, selected);
    return EditRefresh::Layout;
}

EditRefresh ChangeStartBalance(AccountState& state, Cents newBalance) {
    FreshChanges(state).described = true; // every balance moves by the difference
    state.startingBalance = newBalance;
    state.modified = 1;
    // Every balance changes, and a wider one must not run into the next column.
    return EditRefresh::Layout;
}

EditRefresh ToggleClearedStatus(AccountState& state, std::int32_t position) {
    if (position < 1 || position > state.entries.count())
        return EditRefresh::None;
    Entry e = state.entries.Get(position);
    EntryChanges& changes = FreshChanges(state);
    changes.replaced.push_back({e, e});
    e.cleared = e.cleared == 0 ? 1 : 0;
    state.entries.Replace(position, e);
    changes.replaced.back().second = e;
    changes.described = true;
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
    for (std::int32_t i = 1; i <= state.selection.count(); ++i)
        positions.push_back(state.selection.Get(i));
    // Each named entry once, before and after the series (those left alone count as taken out
    // and put back unchanged).
    std::vector<std::int32_t> named;
    for (std::int32_t p : positions)
        if (p >= 1 && p <= state.entries.count())
            named.push_back(p);
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    EntryChanges& changes = FreshChanges(state);
    for (std::int32_t p : named)
        changes.removed.push_back(state.entries.Get(p));
    RunModifySeries(state.entries, positions, run);
    for (std::int32_t p : named)
        changes.added.push_back(state.entries.Get(p));
    ClearSelection(state, frame);
    SortTheEntries(state.entries, state.sortMode);
    changes.described = changes.sorted = true;
    return EditRefresh::Layout;
}

EditRefresh AddEntries(AccountState& state, const EntryDialogRunner& run) {
    SelectionMarks selected = MarkSelection(state);
    EntryChanges& changes = FreshChanges(state);
    NoteFirstAdded(state, RunAddSeries(state.entries, run));
    SortKeepingSelection(state, state.sortMode, selected);
    changes.described = changes.sorted = true;
    state.modified = 1;
    return EditRefresh::Layout;
}

} // namespace corvane
