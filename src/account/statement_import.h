#pragma once

#include "account/account_state.h"
#include "account/editing.h"
#include "statement/import_preview_form.h"

namespace corvane {

class FrameContext;

// File > Import Statement..., once the preview was accepted: adds the new entries, clears the
// matched ones (nothing else of them changes), remembers the imported lines and the statement
// balance, as ONE change that Edit > Undo takes back whole. The register is sorted by its mode
// again and the account is modified, not saved. An empty change does nothing.
EditRefresh ApplyImport(AccountState& state, FrameContext& frame, const ImportChanges& changes);

// Edit > Undo after an import: the entries it added go, the entries it cleared are uncleared
// again, and the lines and the statement balance it remembered are forgotten. Entries changed
// by hand since are left as they are now.
EditRefresh UndoImport(AccountState& state, FrameContext& frame);

// Before an entry that the last import added or cleared is changed by hand: that import can no
// longer be taken back whole, so its undo ends (Undo never takes back part of an import). Says
// whether it ended.
bool EndImportUndoFor(AccountState& state, FrameContext& frame, const Entry& before);

// Whether Edit > Undo has something to take back.
bool CanUndo(const AccountState& state);

} // namespace corvane
