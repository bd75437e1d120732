#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "reconcile/reconcile_form.h"
#include "statement/account_side_file.h"
#include "statement/statement.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

// What Undo needs to take back the last reconcile (Finish or Finish Later): every entry whose
// cleared flag it changed, where it stood, as it is now and as it was, and the last reconcile
// recorded before.
struct ReconcileUndo {
    struct Tick {
        std::int32_t position = 0;
        Entry now;
        Entry before;
    };
    bool active = false;
    std::vector<Tick> ticks; // in list order
    std::optional<ReconcileMark> lastReconcile;
    std::vector<OutstandingEntry> outstanding; // what was outstanding at that one
};

// Applies the window's outcome to the entries it was opened on as one change: the changed ticks
// become the entries' cleared flags and, on Finish, the statement becomes the last reconcile,
// with the entries it leaves outstanding.
// undo is replaced by what takes the change back (left inactive when nothing changed). Returns
// whether anything changed.
bool ApplyReconcile(const ReconcileForm& form, DLL<Entry>& entries, AccountSideFile& side,
                    ReconcileUndo& undo);

// Takes the last reconcile back: each entry it changed gets its cleared flag back and the last
// reconcile is the one before. Entries are found where the reconcile left them or, after a sort
// or an edit moved them, by what they hold; an entry changed or removed since (it no longer reads
// as the reconcile left it) is left as it is now. undo is emptied.
void UndoReconcile(ReconcileUndo& undo, DLL<Entry>& entries, AccountSideFile& side);

} // namespace corvane
