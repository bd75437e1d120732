/*
 * Marks the selection before the audit dialog runs and resyncs it after re-sorting, so the
 * selection survives the dialog's reordering.
 */
#include "account/audit_command.h"

#include "model/sort.h"

namespace corvane {

EditRefresh AuditAccount(AccountState& state, const AuditRunner& runDialog) {
    // Taken before the dialog reorders anything, while the selection's positions still match their
    // entries.
    const SelectionMarks marks = MarkSelection(state);
    const int accepted = runDialog(state.entries);
    SortTheEntries(state.entries, state.sortMode);
    ResyncSelection(state, marks);
    if (accepted > 0)
        state.modified = 1;
    return EditRefresh::Layout;
}

} // namespace corvane
