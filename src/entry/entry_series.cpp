/*
 * Runs the entry dialog again and again through an EntryDialogRunner, with one EntrySession shared
 * across the runs. RunAddSeries inserts each accepted working entry at the front of the list.
 * RunModifySeries writes each result back to its position. Both stop at the first cancelled run,
 * or after a run that asks to stop.
 */
#include "entry/entry_series.h"

#include "model/sort.h"

#include <algorithm>

namespace corvane {

int RunAddSeries(DLL<Entry>& entries, const EntryDialogRunner& run) {
    EntrySession session;
    session.addMode = true;
    session.firstOfSeries = true;
    session.entryList = &entries;
    if (entries.count() > 0) {
        // Sorting first makes the last position the newest entry, whose date becomes both the
        // proposed default and the working entry's starting date.
        SortTheEntries(entries, SortChronological);
        const Entry newest = entries.Get(entries.count());
        session.workingEntry = newest;
        session.hasDefaultDate = true;
        session.defaultMonth = newest.month.view();
        session.defaultDay = newest.day.view();
        session.defaultYear = newest.year.view();
    }
    int added = 0;
    for (;;) {
        const EntryOutcome outcome = run(session);
        if (outcome == EntryOutcome::Cancelled)
            break;
        Entry e = session.workingEntry;
        e.selected = 0; // a new entry is never shown selected
        // The list is not sorted again, so each new entry goes in front of the ones added before
        // it.
        entries.Insert(0, e);
        ++added;
        session.firstOfSeries = false;
        // The flag is cleared so that the session leaves no stop pending.
        if (outcome == EntryOutcome::AcceptedAndStop || session.stopAfterEntry) {
            session.stopAfterEntry = false;
            break;
        }
    }
    return added;
}

int RunModifySeries(DLL<Entry>& entries, const std::vector<std::int32_t>& positions,
                    const EntryDialogRunner& run) {
    // Positions outside 1..count and repeats are dropped, keeping the first-seen order: {3, 0, 3,
    // 1} gives {3, 1}.
    std::vector<std::int32_t> named;
    for (std::int32_t p : positions)
        if (p >= 1 && p <= entries.count() &&
            std::find(named.begin(), named.end(), p) == named.end())
            named.push_back(p);
    EntrySession session;
    session.addMode = false;
    session.firstOfSeries = false;
    session.entryList = &entries;
    int replaced = 0;
    for (std::int32_t p : named) {
        session.workingEntry = entries.Get(p);
        const EntryOutcome outcome = run(session);
        if (outcome == EntryOutcome::Cancelled)
            break;
        entries.Replace(p, session.workingEntry);
        ++replaced;
        // The modify dialog never asks to end the series, but honour it if it does.
        if (outcome == EntryOutcome::AcceptedAndStop || session.stopAfterEntry)
            break;
    }
    // Every kept position is unselected, including those never reached after a cancel.
    for (std::int32_t p : named) {
        Entry e = entries.Get(p);
        e.selected = 0;
        entries.Replace(p, e);
    }
    return replaced;
}

} // namespace corvane
