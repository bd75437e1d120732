#pragma once

#include "model/dll.h"
#include "model/entry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class Host;

// The program's own clipboard text: a space, one record per entry (cleared digit, type
// digit, CR, then check number, month, day, year, comment and amount each followed by CR),
// and a closing "9".
std::string BuildCorvaneClipText(const std::vector<Entry>& entries);
// Plain text for other programs: a leading space, then per entry the description, the debit
// and credit columns, the date and the comment, TAB-separated, each line ending CR LF.
std::string BuildPlainClipText(const std::vector<Entry>& entries);
// Reads the program's clipboard text back. Fields are cut to their widths; a record cut short
// by the end of the data, or one whose date or amount the account file could not keep, is
// dropped; selected is 0.
std::vector<Entry> ParseCorvaneClipText(std::string_view data);

char TypeClipDigit(std::int32_t type);
// Digits outside 1-9 give Unknown.
std::int32_t TypeFromClipDigit(char digit);

// Copy and Cut: the entries at the selection's positions, in the selection's order, go to
// the clipboard in both formats. Cut empties the undo list and moves the entries into it.
// Afterwards no entry is selected and the selection list is empty. Returns false when the
// clipboard refused the data (the lists are then untouched).
bool CopyOrCutEntries(Host& host, bool cut, DLL<Entry>& entries, DLL<Entry>& undo,
                      DLL<std::int32_t>& selection);

// Paste: inserts the clipboard's entries at the front of the list (the caller re-sorts).
// Returns the number added; -1 after a message when there was nothing to paste.
int PasteEntries(Host& host, DLL<Entry>& entries);

} // namespace corvane
