// The CSV mapping guess, the preview and the reader on any bytes: with the guessed mapping
// and with a mapping taken from the input's first bytes.
#include "fuzz_statement.h"
#include "statement/csv_guess.h"
#include "statement/csv_reader.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    // The first four bytes only choose the second mapping below; the text read starts after them,
    // so an input of exactly four bytes reads as empty text.
    const std::string bytes = fuzz::Bytes(data + 4, size - 4);

    const CsvGuess guess = GuessCsvMapping(bytes);
    const CsvMapping& g = guess.mapping;
    FUZZ_CHECK(g.skipLines >= 0);
    for (int column : {g.dateColumn, g.amountColumn, g.debitColumn, g.creditColumn,
                       g.directionColumn, g.checkColumn, g.payeeColumn, g.memoColumn})
        FUZZ_CHECK(column >= -1 && column < kCsvColumnLimit);
    // A sure guess must look like a statement, read without error and leave no column,
    // decimal-mark or date-order question open.
    if (guess.sure)
        FUZZ_CHECK(guess.looksLikeStatement);
    if (guess.looksLikeStatement) {
        const StatementReadResult r = ReadCsv(bytes, g);
        fuzz::CheckStatementResult(r);
        if (guess.sure)
            FUZZ_CHECK(r.ok());
    }
    if (guess.sure)
        FUZZ_CHECK(guess.columnsSure && !guess.decimalMarkOpen && !guess.dateOrderOpen);
    if (guess.looksLikeStatement)
        FUZZ_CHECK(guess.table);
    const CsvPreviewTable preview = CsvPreview(bytes, g, 10);
    FUZZ_CHECK(preview.rows.size() <= 10);
    for (const CsvPreviewRow& row : preview.rows)
        FUZZ_CHECK(row.cells.size() <= preview.headings.size());

    CsvMapping m;
    // Each setting takes its own slice of a byte: for data[0] = 23 the delimiter is
    // kCsvDelimiters[23 % 4 = 3] and the encoding is 23 / 4 % 5 = 0.
    m.delimiter = kCsvDelimiters[data[0] % 4];
    m.encoding = static_cast<TextEncoding>(data[0] / 4 % 5);
    m.skipLines = data[1] % 4;
    m.headerRow = data[1] & 4;
    m.debitCredit = data[1] & 8;
    m.dateColumn = data[2] % 3;
    m.amountColumn = data[2] / 3 % 4;
    m.debitColumn = data[3] % 4;
    m.creditColumn = data[3] / 4 % 4;
    // The result runs from -1 to 3, so -1 is tried as well as real column numbers.
    m.directionColumn = static_cast<int>(data[1] / 16 % 5) - 1;
    m.payeeColumn = data[2] / 12 % 5 - 1;
    m.dateOrder = static_cast<DateOrder>(data[3] / 16 % 4);
    m.decimalMark = static_cast<DecimalMark>(data[3] / 64 % 3);
    fuzz::CheckStatementResult(ReadCsv(bytes, m));
    // The reader that finds the format itself runs on the same text and must keep the same
    // promises.
    fuzz::CheckStatementResult(ReadStatement(bytes, {}));
    return 0;
}
