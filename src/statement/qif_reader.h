#pragma once

#include "statement/statement_dates.h"
#include "statement/statement_reader.h"

#include <string_view>

namespace corvane {

// Reads a QIF file: the transactions of its bank, cash, credit card and other asset or
// liability sections, one account per "!Account" block (or per section type when it has
// none). Lists that are not transactions (categories, classes, memorized transactions,
// securities, prices, the account list between "!Option:AutoSwitch" and "!Clear:AutoSwitch")
// and investment sections are passed over. Splits are ignored: the T total is the amount (U
// when T is missing). Dates are read in dateOrder; with Unknown in the order the file states
// ("!Option:MDY"/"DMY") or the one its dates allow, and needsDateOrder when they allow two.
// Opening-balance records are read as ordinary lines; the importer decides about them.
StatementReadResult ReadQif(std::string_view bytes, DateOrder dateOrder);

} // namespace corvane
