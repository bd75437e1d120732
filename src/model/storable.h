#pragma once

#include "model/entry.h"

#include <string>
#include <string_view>

namespace corvane {

// Bytes below 0x20 and 0x7F: a line feed, CR, TAB or 0x1A in a stored text would change how
// the file reads back, so none may reach one.
inline bool IsControlChar(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}
bool HasControlChar(std::string_view text);
// Each control character becomes a space.
std::string ReplaceControlChars(std::string_view text);
// Control characters are left out.
std::string RemoveControlChars(std::string_view text);

// The entry as the account file keeps it: what EntryLine writes and ParseEntryLine reads
// back. Words end at their first blank or control character and are cut to the reader's
// widths, control characters in the comment become spaces, an unknown type code is Unknown
// and cleared is 0 or 1. selected is kept.
Entry StorableEntry(const Entry& e);
// True when the file would give back exactly this entry.
bool EntryFitsFile(const Entry& e);

} // namespace corvane
