#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "model/fixed_text.h"

#include <functional>

namespace corvane {

// How one run of the entry dialog ended.
enum class EntryOutcome {
    Cancelled,
    Accepted,
    AcceptedAndStop, // accepted, and the user asked to end the series after it
};

// What the caller sets before a run of the entry dialog and reads after it.
struct EntrySession {
    Entry workingEntry; // modify mode: the entry to change; after an accepted run: the result
    Entry lastEntry;    // add mode: the last entry accepted in this series, for the echo
    bool addMode = true;
    bool firstOfSeries = true; // add mode: nothing accepted yet in this series
    bool stopAfterEntry = false;
    // Add mode: the date of the account's newest entry, proposed for the new one.
    bool hasDefaultDate = false;
    FixedText<4> defaultMonth;
    FixedText<4> defaultDay;
    FixedText<6> defaultYear;
    DLL<Entry>* entryList = nullptr; // the account's entries (next check number)
};

// Runs the entry dialog once on the session.
using EntryDialogRunner = std::function<EntryOutcome(EntrySession&)>;

} // namespace corvane
