/*
 * Runs a reconcile from the start dialog through the reconcile window to the entries' cleared
 * flags, keeps its undo as the only undo the account holds, and formats the last reconcile's date
 * for the title. UndoReconcileTicks works from state.reconcileUndo, which ReconcileAccount fills,
 * so it belongs only after a reconcile was applied.
 */
#include "account/reconcile_command.h"

#include "program/commands.h"
#include "program/frame_context.h"
#include "reconcile/reconcile_undo.h"

namespace corvane {

namespace {

std::string TwoDigits(int value) {
    // Wraps any int into 0 to 99, negatives included: 2026 gives 26, and -3 gives 97, since -3 %
    // 100 is -3 and adding 100 makes 97.
    value = ((value % 100) + 100) % 100;
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

EditRefresh ReconcileAccount(AccountState& state, FrameContext& frame,
                             const ReconcileStartRunner& runStart, const ReconcileRunner& run) {
    Host& host = frame.host();
    ReconcileStartForm start(host, state.side);
    if (!runStart(start))
        return EditRefresh::None;
    ReconcileForm form(host, state.entries, state.startingBalance, state.side,
                       ReconcileMark{start.date(), start.balance()});
    run(form);
    ReconcileUndo undo;
    // When ApplyReconcile returns false, nothing is recorded and the earlier undo stays as it was.
    if (!ApplyReconcile(form, state.entries, state.side, undo))
        return EditRefresh::None;
    // One level of undo: this change replaces whatever Undo held.
    state.undoList.clear();
    state.importUndo.reset();
    state.restoreUndo.reset();
    state.reconcileUndo = std::move(undo);
    frame.enableCommand(CmdUndo, true);
    state.modified = 1;
    return EditRefresh::Layout;
}

EditRefresh UndoReconcileTicks(AccountState& state, FrameContext& frame) {
    UndoReconcile(state.reconcileUndo, state.entries, state.side);
    frame.enableCommand(CmdUndo, false);
    state.modified = 1;
    return EditRefresh::Layout;
}

std::string ReconciledText(const AccountState& state) {
    if (!state.side.lastReconcile || !state.side.lastReconcile->date.known())
        return std::string();
    const Date& d = state.side.lastReconcile->date;
    return "Reconciled to " + TwoDigits(d.month) + "/" + TwoDigits(d.day) + "/" + TwoDigits(d.year);
}

} // namespace corvane
