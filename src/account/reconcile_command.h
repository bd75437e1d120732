#pragma once

#include "account/account_state.h"
#include "account/editing.h"
#include "reconcile/reconcile_form.h"
#include "reconcile/reconcile_start_form.h"

#include <functional>
#include <string>

namespace corvane {

class FrameContext;

// The two dialogs of a reconcile, run by the window (tests drive the forms instead). The start
// dialog returns true when OK ended it; the reconcile window leaves its outcome in the form.
using ReconcileStartRunner = std::function<bool(ReconcileStartForm&)>;
using ReconcileRunner = std::function<void(ReconcileForm&)>;

// Entries > Reconcile...: the statement's date and ending balance, then the reconcile window
// over the account's entries. Finish and Finish Later make the changed ticks the entries' cleared
// flags as one change, which Undo takes back (replacing what Undo would have brought back
// before); Finish also records the statement as the last reconcile. Cancel changes nothing.
EditRefresh ReconcileAccount(AccountState& state, FrameContext& frame,
                             const ReconcileStartRunner& runStart, const ReconcileRunner& run);

// Edit > Undo when the last undoable change was a reconcile: the ticks it changed and the last
// reconcile are put back as they were.
EditRefresh UndoReconcileTicks(AccountState& state, FrameContext& frame);

// "Reconciled to 11/30/26" once a reconcile has been finished (the window's title shows it);
// empty before.
std::string ReconciledText(const AccountState& state);

} // namespace corvane
