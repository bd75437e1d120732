/*
 * Checks and cleans text for control characters, and gives an entry as writing it with EntryLine
 * and reading it back with ParseEntryLine would return it.
 */
#include "model/storable.h"

#include "model/account_file.h"

#include <algorithm>

namespace corvane {

bool HasControlChar(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsControlChar);
}

std::string ReplaceControlChars(std::string_view text) {
    std::string out(text);
    std::replace_if(out.begin(), out.end(), IsControlChar, ' ');
    return out;
}

std::string RemoveControlChars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char c) { return !IsControlChar(c); });
    return out;
}

Entry StorableEntry(const Entry& e) {
    // selected is copied from e whatever the round trip gives, so it never makes EntryFitsFile
    // false.
    Entry stored = ParseEntryLine(EntryLine(e));
    stored.selected = e.selected;
    return stored;
}

bool EntryFitsFile(const Entry& e) {
    return StorableEntry(e) == e;
}

} // namespace corvane
