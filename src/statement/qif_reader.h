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
// Amounts are read with decimalMark; with Auto with the one the file's amounts decide, and
// needsDecimalMark (naming the first amount that reads both ways) when they do not. The N
// field is a check number when it holds digits, else a word that says the type (Quicken's
// ATM, DEP, EFT, INT, POS, TXFR, ...), kept as the line's kind in OFX's words. A file that
// marks some records cleared (C* or CX) is another program's register: its records without
// a mark are not cleared.
StatementReadResult ReadQif(std::string_view bytes, DateOrder dateOrder,
                            DecimalMark decimalMark = DecimalMark::Auto);

// The type word of a QIF N field in OFX's TRNTYPE words ("ATM", "DEP", "DIRECTDEBIT" for EFT,
// "INT", "POS", "XFER" for TXFR, "CHECK"); empty for a word that says no type.
std::string QifNumberKind(std::string_view word);

} // namespace corvane
