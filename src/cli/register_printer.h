#pragma once

#include "cli/cli_options.h"
#include "cli/output.h"
#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"

namespace corvane {

// What `register` prints.
struct RegisterRequest {
    int sortMode = SortChronological; // the order the entries are in
    std::optional<Date> from, to;
    OutputStyle style = OutputStyle::Text;
};

// The register as the program shows it: Description, Debit, Credit and Date; then the Balance
// and Cleared Balance when chronological, or the Totals of each comment group when sorted by
// comments; then Comments. The same texts: "Check (1043)", FormatMoney's money, m/d/yy dates.
// Text output lines the columns up (money to the right); CSV output has the headings as its
// first record. Running balances and totals count every entry, also those outside --from and
// --to.
void PrintRegister(Output& out, const DLL<Entry>& entries, Cents startingBalance,
                   const RegisterRequest& request);

} // namespace corvane
