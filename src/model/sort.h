#pragma once

#include "model/dll.h"
#include "model/entry.h"

namespace corvane {

// The sort orders; each equals the command id of its Sort By menu item.
enum SortMode : int {
    SortByCheckNumber = 69,
    SortHighToLow = 70,
    SortLowToHigh = 71,
    SortChronological = 72,
    SortReverseChronological = 73,
    SortByType = 74,
    SortByComments = 75,
};

bool IsSortMode(int mode);

// True when a comes before b in the given mode. Every mode ends in a full tie-break over the
// fields that are saved, so equal-looking entries always land in the same order and an
// account saves to the same bytes however often it is sorted.
bool EntryBefore(const Entry& a, const Entry& b, int mode);

// Sorts the list in place: same records, each once, count unchanged. An unknown mode sorts
// chronologically.
void SortTheEntries(DLL<Entry>& list, int mode);

} // namespace corvane
