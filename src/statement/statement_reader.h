#pragma once

#include "statement/csv_mapping.h"
#include "statement/statement.h"
#include "statement/statement_amount.h"
#include "statement/statement_dates.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// No statement comes near this size; a larger file is refused before it is read.
inline constexpr std::size_t kStatementFileLimit = std::size_t{64} << 20;

struct StatementOptions {
    // CSV: how to read the columns; without one the reader guesses.
    std::optional<CsvMapping> csvMapping;
    // QIF and CSV: the order the user chose for ambiguous dates; Unknown to take it from the
    // dates (and from the mapping's own choice for CSV).
    DateOrder dateOrder = DateOrder::Unknown;
    // QIF and CSV: the decimal mark the user chose when the amounts read both ways; Auto to
    // take it from the amounts (and from the mapping's own choice for CSV).
    DecimalMark decimalMark = DecimalMark::Auto;
};

struct StatementReadResult {
    // Why the file could not be read, as one sentence that says where reading stopped
    // ("line 12: ..."); empty when it was read. Lines that could not be read exactly carry
    // their own error inside the statement instead.
    std::string error;
    StatementFormat format = StatementFormat::Csv;
    Statement statement;
    // QIF and CSV dates that read both month first and day first: ask the user (dateOrders
    // has an example for the question) and read again with StatementOptions::dateOrder. The
    // statement is then empty.
    bool needsDateOrder = false;
    DateOrderFit dateOrders;
    // QIF and CSV amounts that read both with a decimal point and with a decimal comma, to
    // different values, and nothing in the file tells which: ask the user (DecimalMarkQuestion
    // of decimalExample) and read again with StatementOptions::decimalMark. The statement is
    // then empty.
    bool needsDecimalMark = false;
    DecimalMarkExample decimalExample;
    // CSV read without a mapping whose guess is not sure enough to go on without showing it
    // to the user; the statement is then empty and mapping holds the guess.
    bool needsMapping = false;
    // CSV: the mapping the file was read with (or the guess, with needsMapping).
    CsvMapping mapping;

    // Lines of the file that are not valid in the text's encoding (a UTF-8 file with a line
    // written in another character set): their odd bytes were read as Windows-1252.
    std::vector<int> undecodedLines;

    bool ok() const {
        return error.empty() && !needsDateOrder && !needsDecimalMark && !needsMapping;
    }
};

// Reads a statement from its bytes, finding the format from the content: OFX/QFX (SGML 1.x or
// XML 2.x), QIF or CSV. A file that is no statement (empty, a picture, a web page, a PDF, a
// spreadsheet) gets an error.
StatementReadResult ReadStatement(std::string_view bytes, const StatementOptions& options);

// Reads a statement file's bytes: only a regular file of at most kStatementFileLimit bytes is
// read (a folder, a device or a pipe is refused before anything is read). False with a
// sentence for the user in error.
bool ReadStatementBytes(const std::string& path, std::string& bytes, std::string& error);

// ReadStatementBytes and ReadStatement; false when the file could not be read or the result
// is not ok() (the reason is in result).
bool ReadStatementFile(const std::string& path, const StatementOptions& options,
                       StatementReadResult& result);

} // namespace corvane
