#pragma once

#include "statement/csv_mapping.h"
#include "statement/statement_reader.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// One record of a CSV file: the line it starts on (1-based, counting every line of the file)
// and its fields as UTF-8.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> cells;
};

struct CsvSplit {
    std::vector<CsvRecord> records;
    std::string error; // "line 12: ..." when a quoted field is never closed
};

// Splits UTF-8 text into records as RFC 4180 reads them: fields in double quotes may hold the
// delimiter, doubled quotes and line breaks; lines end at CR LF, LF or CR. The first skipLines
// lines are passed over, and so are records with nothing in them. Fields outside quotes lose
// the blanks around them; a field written ="text" (a spreadsheet's way of keeping text as it
// is) is the text. At most maxRecords records are taken.
CsvSplit SplitCsv(std::string_view text, char delimiter, int skipLines,
                  std::size_t maxRecords = std::numeric_limits<std::size_t>::max());

// A CSV file's bytes as UTF-8 text in an encoding (a UTF-16 byte-order mark overrides it).
// In UTF-8, the lines that are not UTF-8 go to undecoded when given.
std::string CsvText(std::string_view bytes, TextEncoding encoding,
                    std::vector<int>* undecoded = nullptr);

// Reads a CSV statement with a mapping into one account. Rows that cannot be read (no date, a
// bad date or amount, too few fields for the date and amount columns) are lines with an error;
// a row without a date is one too, not passed over: a bank's total or balance row is then
// shown and never imported, and a real line that lost its date is never hidden. Dates are read
// in dateOrder, else the mapping's, else the order the file's dates allow (needsDateOrder when
// they allow two); amounts with the mapping's decimal mark, or with the one the file's amounts
// allow.
StatementReadResult ReadCsv(std::string_view bytes, const CsvMapping& mapping,
                            DateOrder dateOrder = DateOrder::Unknown);

// The start of a CSV file as the mapping splits it, for a live preview: the column headings
// (the header row's fields, or "Column 1", "Column 2", ... past them or without one) and the
// first rows, in 8-bit text.
struct CsvPreviewRow {
    int line = 0;
    std::vector<std::string> cells;
};
struct CsvPreviewTable {
    std::string error;
    std::vector<std::string> headings;
    std::vector<CsvPreviewRow> rows;
};
CsvPreviewTable CsvPreview(std::string_view bytes, const CsvMapping& mapping, std::size_t maxRows);

// What a direction column's field says: -1 money out, +1 money in, 0 not understood.
int CsvDirection(std::string_view field);

} // namespace corvane
