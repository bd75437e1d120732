#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"

#include <memory>
#include <type_traits>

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
// A number in the chronological order of the entries as far as it can tell them apart: one
// entry before another has a number no greater; entries with equal numbers are ordered by
// EntryBefore. For walks that order a list without sorting it.
unsigned __int128 ChronologicalPrefix(const Entry& e);

// Sorts the list in place: same records, each once, count unchanged. An unknown mode sorts
// chronologically.
void SortTheEntries(DLL<Entry>& list, int mode);

// Follows a list as entries are appended to it and tells whether it is still in chronological
// order, so that a list read from a file saved in that order needs no sort at all. Entries
// equal in every field may stand in either order: no sort could tell them apart.
class ChronologicalCheck {
public:
    // appended: the entry just put at the end of the list, where it stays while checked.
    void next(const Entry& appended);
    bool inOrder() const { return m_inOrder; }

private:
    const Entry* m_last = nullptr;
    unsigned __int128 m_lastPrefix = 0;
    bool m_inOrder = true;
};

} // namespace corvane
