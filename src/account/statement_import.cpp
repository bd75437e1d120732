/*
 * Applies an accepted statement import to the open account and takes it back again. ApplyImport
 * clears the matched entries, inserts the new ones unselected, remembers the imported lines and
 * the statement balance, and re-sorts. It stores all of this in state.importUndo as the only undo
 * level and drops every other kind. UndoImport finds entries by their EntryLine text rather than
 * by position, because sorting and later edits move them. EndImportUndoFor drops that undo once a
 * hand edit touches an entry the import added or cleared.
 */
#include "account/statement_import.h"

#include "model/account_file.h"
#include "model/sort.h"
#include "program/commands.h"
#include "program/frame_context.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace corvane {

namespace {

// Sets selected to 0 so that stored copies and compared lines do not depend on whether an entry
// was selected at the time.
Entry Unselected(Entry e) {
    e.selected = 0;
    return e;
}

// Entries by what the account file would hold of them, so that the selection does not count.
using EntryCounts = std::unordered_map<std::string, int>;

// Uses up one occurrence of line: two identical added entries give a count of 2, so exactly two
// register entries with that line are taken.
bool TakeOne(EntryCounts& counts, const std::string& line) {
    auto it = counts.find(line);
    if (it == counts.end() || it->second == 0)
        return false;
    --it->second;
    return true;
}

} // namespace

EditRefresh ApplyImport(AccountState& state, FrameContext& frame, const ImportChanges& changes) {
    if (changes.empty())
        return EditRefresh::None;
    // The selection is marked before any change and resynced after the sort, because inserting and
    // sorting move entries to new positions.
    SelectionMarks selected = MarkSelection(state);
    ImportUndo undo;

    // Matched entries become cleared where they stand; positions are in ascending order.
    if (!changes.matched.empty()) {
        // Walks the entries and the ascending matched list together; next advances only on a hit,
        // so each matched position is found in a single pass.
        std::size_t next = 0;
        std::int32_t position = 0;
        state.entries.forEachMutable([&](Entry& e) {
            ++position;
            if (next >= changes.matched.size() || changes.matched[next] != position)
                return;
            ++next;
            // An entry that was already cleared is not recorded, so undoing the import never
            // unclears it.
            if (e.cleared)
                return;
            e.cleared = 1;
            undo.cleared.push_back(Unselected(e));
        });
    }
    for (const Entry& e : changes.added) {
        const Entry added = Unselected(e);
        // Inserted at position 0; the sort below gives each entry its place.
        state.entries.Insert(0, added);
        undo.added.push_back(added);
    }
    undo.lines = RememberImport(state.side, changes);
    if (changes.lastStatement) {
        undo.lastStatementChanged = true;
        undo.lastStatementBefore = state.side.lastStatement;
        state.side.lastStatement = changes.lastStatement;
    }

    SortTheEntries(state.entries, state.sortMode);
    ResyncSelection(state, selected);

    // One level of undo: the import replaces what a deletion left there.
    state.undoList.clear();
    // Every other kind of undo is discarded, so Undo can only refer to this import.
    state.reconcileUndo = {};
    state.restoreUndo.reset();
    state.importUndo = std::move(undo);
    NoteVersionReason(state, VersionReason::BeforeImport);
    frame.enableCommand(CmdUndo, true);
    state.modified = 1;
    return EditRefresh::Layout;
}

EditRefresh UndoImport(AccountState& state, FrameContext& frame) {
    if (!state.importUndo)
        return EditRefresh::None;
    ImportUndo undo = std::move(*state.importUndo);
    state.importUndo.reset();
    frame.enableCommand(CmdUndo, false);

    SelectionMarks selected = MarkSelection(state);
    EntryCounts added, cleared;
    std::size_t unclearedAdded = 0; // a register's QIF adds some; a bank's none
    // Counts go by line text, so entries that read the same are interchangeable when they are
    // taken back.
    for (const Entry& e : undo.added) {
        ++added[EntryLine(e)];
        unclearedAdded += e.cleared ? 0 : 1;
    }
    for (const Entry& e : undo.cleared)
        ++cleared[EntryLine(e)];
    // An added entry is taken back as it was added (a register's QIF adds uncleared ones);
    // a cleared one that is uncleared now was changed by hand since.
    for (std::int32_t p = 1; p <= state.entries.count();) {
        Entry e = state.entries.Get(p);
        // Once no uncleared added entry is left, an uncleared entry can be neither added nor
        // imported-cleared, so it is skipped without building its line.
        if (!e.cleared && unclearedAdded == 0) {
            ++p;
            continue;
        }
        const std::string line = EntryLine(e);
        // Added entries are checked first, so an entry whose line is in both lists is removed
        // rather than uncleared.
        if (TakeOne(added, line)) {
            unclearedAdded -= e.cleared ? 0 : 1;
            state.entries.Remove(p);
            continue;
        }
        // Only an entry that is still cleared is uncleared; one uncleared by hand since leaves its
        // count unused.
        if (e.cleared && TakeOne(cleared, line)) {
            e.cleared = 0;
            state.entries.Replace(p, e);
        }
        ++p;
    }
    ForgetImport(state.side, undo.lines);
    if (undo.lastStatementChanged)
        state.side.lastStatement = undo.lastStatementBefore;

    ResyncSelection(state, selected);
    // When the removed entries held the whole selection, the selection commands are switched off.
    if (state.selection.count() == 0)
        frame.setCommandState(CommandGroup::SelectionCommandsOff);
    state.modified = 1;
    return EditRefresh::Layout;
}

bool EndImportUndoFor(AccountState& state, FrameContext& frame, const Entry& before) {
    if (!state.importUndo)
        return false;
    // before is compared unselected, because the stored copies were made unselected.
    const std::string line = EntryLine(Unselected(before));
    auto same = [&](const Entry& e) { return EntryLine(e) == line; };
    const ImportUndo& undo = *state.importUndo;
    if (std::none_of(undo.added.begin(), undo.added.end(), same) &&
        std::none_of(undo.cleared.begin(), undo.cleared.end(), same))
        return false;
    state.importUndo.reset();
    // Undo stays enabled only when another kind of undo is still waiting.
    frame.enableCommand(CmdUndo, CanUndo(state));
    return true;
}

bool CanUndo(const AccountState& state) {
    return state.undoList.count() > 0 || state.importUndo.has_value() ||
           state.reconcileUndo.active || state.restoreUndo.has_value();
}

} // namespace corvane
