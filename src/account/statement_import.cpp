#include "account/statement_import.h"

#include "model/account_file.h"
#include "model/sort.h"
#include "program/commands.h"
#include "program/frame_context.h"

#include <string>
#include <unordered_map>

namespace corvane {

namespace {

Entry Unselected(Entry e) {
    e.selected = 0;
    return e;
}

// Entries by what the account file would hold of them, so that the selection does not count.
using EntryCounts = std::unordered_map<std::string, int>;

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
    SelectionMarks selected = MarkSelection(state);
    ImportUndo undo;

    // Matched entries become cleared where they stand; positions are in ascending order.
    if (!changes.matched.empty()) {
        std::size_t next = 0;
        std::int32_t position = 0;
        state.entries.forEachMutable([&](Entry& e) {
            ++position;
            if (next >= changes.matched.size() || changes.matched[next] != position)
                return;
            ++next;
            if (e.cleared)
                return;
            e.cleared = 1;
            undo.cleared.push_back(Unselected(e));
        });
    }
    for (const Entry& e : changes.added) {
        const Entry added = Unselected(e);
        state.entries.Insert(0, added);
        undo.added.push_back(added);
    }
    for (const std::string& key : changes.keys)
        if (state.side.importedKeys.insert(key).second)
            undo.keys.push_back(key);
    if (changes.lastStatement) {
        undo.lastStatementChanged = true;
        undo.lastStatementBefore = state.side.lastStatement;
        state.side.lastStatement = changes.lastStatement;
    }

    SortTheEntries(state.entries, state.sortMode);
    ResyncSelection(state, selected);

    // One level of undo: the import replaces what a deletion left there.
    state.undoList.clear();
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
    for (const Entry& e : undo.added)
        ++added[EntryLine(e)];
    for (const Entry& e : undo.cleared)
        ++cleared[EntryLine(e)];
    // Both kinds are cleared entries: an uncleared one was put there or changed by hand since.
    for (std::int32_t p = 1; p <= state.entries.count();) {
        Entry e = state.entries.Get(p);
        if (!e.cleared) {
            ++p;
            continue;
        }
        const std::string line = EntryLine(e);
        if (TakeOne(added, line)) {
            state.entries.Remove(p);
            continue;
        }
        if (TakeOne(cleared, line)) {
            e.cleared = 0;
            state.entries.Replace(p, e);
        }
        ++p;
    }
    for (const std::string& key : undo.keys)
        state.side.importedKeys.erase(key);
    if (undo.lastStatementChanged)
        state.side.lastStatement = undo.lastStatementBefore;

    ResyncSelection(state, selected);
    if (state.selection.count() == 0)
        frame.setCommandState(CommandGroup::SelectionCommandsOff);
    state.modified = 1;
    return EditRefresh::Layout;
}

bool CanUndo(const AccountState& state) {
    return state.undoList.count() > 0 || state.importUndo.has_value() ||
           state.reconcileUndo.active || state.restoreUndo.has_value();
}

} // namespace corvane
