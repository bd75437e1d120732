#pragma once

#include "entry/entry_session.h"
#include "model/dll.h"
#include "model/entry.h"

#include <cstdint>
#include <vector>

namespace corvane {

// The add series on its own (the audit uses it too): sorts the list chronologically, proposes
// the newest entry's date and inserts each accepted entry at the front. Returns how many were
// added.
int RunAddSeries(DLL<Entry>& entries, const EntryDialogRunner& run);
// The modify series on its own: the entries at the given positions, in that order, until a run
// is cancelled; afterwards each of them is unselected. Positions out of range or repeated are
// skipped. Returns how many were replaced.
int RunModifySeries(DLL<Entry>& entries, const std::vector<std::int32_t>& positions,
                    const EntryDialogRunner& run);

} // namespace corvane
