#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"

#include <functional>
#include <string>

namespace corvane {

class Host;

// What the Export command works on: the entries in the register's order, and the account's
// file (UTF-8 bytes; empty for an account never saved) and the name it is shown by.
struct ExportRequest {
    const DLL<Entry>& entries;
    Cents startingBalance = 0;
    std::string accountPath;
    std::string shownName;
    // Told true when the long part (formatting and writing) starts, false when it is over, so
    // that a large account can show the busy pointer between the dialogs.
    std::function<void(bool)> working;
    // The account has a password: the dialog and the closing message say that the export,
    // which the user asked for, is plain text.
    bool protectedAccount = false;
};

// File > Export...: asks for a file in the save dialog (CSV, QIF and ledger journal offered as
// filters; the format follows the extension of the name chosen, and is asked for when the
// extension names none), writes the entries in the order given and says how it went. Returns
// 1 when the file was written, 0 when cancelled or not written (after a message).
int ExportAccount(Host& host, const ExportRequest& request);

} // namespace corvane
