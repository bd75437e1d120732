#pragma once

#include "account/account_state.h"
#include "entry/entry_session.h"
#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"

#include <cstdint>
#include <vector>

namespace corvane {

class FrameContext;

// What the window has to redo after an editing command.
enum class EditRefresh {
    None,    // nothing changed
    Repaint, // rewrite the status bar and repaint
    Layout,  // column widths and scroll ranges again, then the status bar and a repaint
};

// The commands that change an account's entries or starting balance. Questions and messages go
// through the frame's host; menu items follow through the frame. Dialog results come in as
// arguments so that the window runs the dialogs and tests can script them. After anything
// that moves entries, the selection again names exactly the entries marked selected, in the
// order they were selected.

// Edit > Delete: asks first, naming how many entries go and whether the entry at position
// `current` (the keyboard's, 0 for none) is among them; the selected entries go to the undo
// list (replacing what it held).
EditRefresh DeleteSelected(AccountState& state, FrameContext& frame, std::int32_t current = 0);
// Edit > Cut: asks first, as Delete does; the selected entries go to the clipboard and to the
// undo list.
EditRefresh CutSelected(AccountState& state, FrameContext& frame, std::int32_t current = 0);
// Edit > Copy: the selected entries go to the clipboard; the selection is cleared. The account
// stays unmodified.
EditRefresh CopySelected(AccountState& state, FrameContext& frame);
// Edit > Paste: the clipboard's entries join the account, which is sorted by its mode again.
EditRefresh PasteClipboard(AccountState& state, FrameContext& frame);
// Edit > Undo: the entries of the last Delete or Cut come back; the register becomes
// chronological. After a statement import, the import is taken back instead (UndoImport);
// after a reconcile, its ticks (UndoReconcileTicks).
EditRefresh UndoDelete(AccountState& state, FrameContext& frame);
// Edit > Purge with the number the purge dialog returned: the n oldest entries leave the
// account and their amounts go into the starting balance. 0 does nothing.
EditRefresh PurgeOldest(AccountState& state, FrameContext& frame, int n);
// Edit > Undo PURGE: the purged entries come back and the starting balance is put back.
EditRefresh UndoPurge(AccountState& state, FrameContext& frame);
// Entries > Start Balance with what the starting balance dialog returned (the old value after
// QUIT); the account counts as changed either way.
EditRefresh ChangeStartBalance(AccountState& state, Cents newBalance);
// Context menu > Toggle Cleared Status on the entry at the position the right click chose.
// (Changing an entry that the last import added or cleared ends that import's undo, here and
// in Modify Entries.)
EditRefresh ToggleClearedStatus(AccountState& state, FrameContext& frame, std::int32_t position);
// Entries > Modify Entries: each selected entry, the latest selected first, in the entry
// dialog until one run is cancelled; then nothing is selected.
EditRefresh ModifyEntries(AccountState& state, FrameContext& frame, const EntryDialogRunner& run);
// Entries > Add Entries: new entries from the entry dialog until it is cancelled or closed for
// good. The account counts as changed even when nothing was added.
EditRefresh AddEntries(AccountState& state, const EntryDialogRunner& run);

} // namespace corvane
