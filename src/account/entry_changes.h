#pragma once

#include "model/entry.h"

#include <utility>
#include <vector>

namespace corvane {

// What an editing command did to an account's entries, so that the register can catch up from
// the changed entries alone instead of walking the whole account.
struct EntryChanges {
    // The removed, added and in-place lists below are all that changed; otherwise anything
    // may have (the register then walks every entry).
    bool described = false;
    // The list was sorted in the account's mode afterwards (every entry in its place again).
    bool sorted = false;
    std::vector<Entry> removed;
    std::vector<Entry> added;
    // Changed where they stand, without a sort: before and after.
    std::vector<std::pair<Entry, Entry>> replaced;

    void clear() { *this = EntryChanges{}; }
};

} // namespace corvane
