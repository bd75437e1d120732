#pragma once

#include "statement/csv_mapping.h"

#include <string>
#include <string_view>

namespace corvane {

struct CsvGuess {
    CsvMapping mapping;
    // The file has a column of dates and one of amounts (or debit and credit columns): it
    // can be a statement at all. When not, reason says why, for the message.
    bool looksLikeStatement = false;
    std::string reason;
    // The header names the date and amount columns, the data agree with them, and the date
    // order and decimal mark are plain from the data: the file can be read without showing
    // the mapping to the user.
    bool sure = false;
    // The file's lines are divided into columns: the user can map them when the guess fails.
    bool table = false;
    // The columns are sure; only the decimal mark (amounts that read both ways) or the date
    // order (dates that read both ways) is the user's to decide.
    bool columnsSure = false;
    bool decimalMarkOpen = false;
    bool dateOrderOpen = false;
};

// Guesses how to read a bank's CSV file: the encoding (byte-order mark, valid UTF-8 or
// Windows-1252), the delimiter (the one giving the most rows of one field count, and an
// Excel "sep=" line), the preamble lines before the table, the header row, the columns (from
// header words in English, French, German, Spanish, Dutch, Portuguese and Italian, else from
// the data), the decimal mark and the date order (from the data; Unknown when they are
// ambiguous).
CsvGuess GuessCsvMapping(std::string_view bytes);

} // namespace corvane
