#pragma once

#include "statement/statement_amount.h"
#include "statement/statement_dates.h"
#include "statement/statement_text.h"

#include <string>

namespace corvane {

// How the columns of a bank's CSV file are read. Columns count from 0; -1 is "none".
struct CsvMapping {
    TextEncoding encoding = TextEncoding::Utf8;
    char delimiter = ',';  // ',' ';' '\t' '|'
    int skipLines = 0;     // lines of the file before the table (a bank's preamble)
    bool headerRow = true; // the table's first row names the columns
    int dateColumn = -1;
    // One signed amount column, or money out and money in in two columns.
    bool debitCredit = false;
    int amountColumn = -1;
    int debitColumn = -1;  // money out as a positive number (a minus there says the same)
    int creditColumn = -1; // money in
    // With one amount column: a column that says which way the money went ("D"/"C", "DR"/
    // "CR", "Debit"/"Credit", "S"/"H" of Soll/Haben, "Af"/"Bij"), for banks whose amounts
    // carry no sign.
    int directionColumn = -1;
    int checkColumn = -1;
    int payeeColumn = -1;
    int memoColumn = -1;
    DateOrder dateOrder = DateOrder::Unknown; // Unknown: from the file's dates
    DecimalMark decimalMark = DecimalMark::Auto;

    bool operator==(const CsvMapping&) const = default;
};

// No bank's table has this many columns; a mapping never names a column beyond it.
inline constexpr int kCsvColumnLimit = 1000;
// Nor this many lines of preamble.
inline constexpr int kCsvSkipLimit = 1000;

// "Comma", "Semicolon", "Tab", "Vertical bar".
const char* DelimiterName(char delimiter);
inline constexpr char kCsvDelimiters[] = {',', ';', '\t', '|'};

} // namespace corvane
