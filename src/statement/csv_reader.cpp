/*
 * Turns a bank's CSV bytes into statement lines. CsvText decodes the bytes to UTF-8, SplitCsv cuts
 * the text into records that carry the line each one starts on, and ReadCsv maps the chosen
 * columns of each record to a date and an amount. ReadCsv checks the mapping's columns first. It
 * then settles the date order and the decimal mark from all rows before it reads any row, and it
 * may return early asking the caller to choose one. Every row after the header becomes a line,
 * carrying error text in place of a date and an amount when it cannot be read. CsvPreview splits
 * the text the same way for display, without reading dates or amounts.
 */
#include "statement/csv_reader.h"

#include "statement/statement_amount.h"
#include "statement/statement_dates.h"
#include "statement/statement_text.h"

#include <algorithm>
#include <cstdlib>

namespace corvane {

namespace {

// Strips spaces from both ends, and tabs too unless the tab is the delimiter. This is the same
// blank rule SplitCsv uses when it passes the blanks in front of a field.
std::string_view trimBlanks(std::string_view text, char delimiter) {
    auto blank = [&](char c) { return c == ' ' || (c == '\t' && delimiter != '\t'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Quotes a field for an error message. Text over 40 bytes is cut to its first 37 bytes plus "...",
// so the part inside the quotes is never longer than 40 bytes; a 50-byte memo shows as 37 bytes
// and three dots.
std::string shown(std::string_view value) {
    std::string text = StatementText(value);
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return "\"" + text + "\"";
}

// A field is blank when StatementText of it is empty. This one test decides empty records, missing
// dates and missing amounts throughout the file.
bool isBlankText(std::string_view text) {
    return StatementText(text).empty();
}

} // namespace

// Walks the text once with pos and line, where line is the number of the line pos is on. A record
// that runs over several lines inside quotes keeps the line it started on. A record is kept only
// if at least one of its fields is not blank. Cells past the kept count are still parsed, so pos
// moves past them, but they are dropped.
CsvSplit SplitCsv(std::string_view text, char delimiter, int skipLines, std::size_t maxRecords) {
    CsvSplit out;
    const std::size_t size = text.size();
    std::size_t pos = 0;
    int line = 1;
    // Passes the line end at pos, if there is one.
    auto passLineEnd = [&]() {
        if (pos < size && (text[pos] == '\r' || text[pos] == '\n')) {
            pos += (text[pos] == '\r' && pos + 1 < size && text[pos + 1] == '\n') ? 2 : 1;
            ++line;
        }
    };
    // Skipped lines are raw lines: quotes in them are not looked at, so a line break inside quotes
    // there still ends a skipped line.
    for (int i = 0; i < skipLines && pos < size; ++i) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        pos = end == std::string_view::npos ? size : end;
        passLineEnd();
    }
    // Each pass reads one record. Stopping at maxRecords leaves the rest of the text unread.
    while (pos < size && out.records.size() < maxRecords) {
        CsvRecord record;
        record.line = line;
        bool filled = false;
        for (;;) {
            // Leading blanks are passed before the field is judged quoted or not, so a field
            // written as a space and then "a,b" is still one quoted field.
            std::size_t p = pos;
            while (p < size && (text[p] == ' ' || (text[p] == '\t' && delimiter != '\t')))
                ++p;
            std::string cell;
            // ="0012" is how some banks keep a spreadsheet from taking the zeros off: the
            // quoted text is the field.
            if (p + 1 < size && text[p] == '=' && text[p + 1] == '"')
                ++p;
            if (p < size && text[p] == '"') {
                // Kept for the error message: line moves on with each break inside the quotes, but
                // the message must name the line where the field opened.
                const int openLine = line;
                pos = p + 1;
                for (;;) {
                    // Reaching the end of the text inside quotes ends the split with an error; the
                    // records read so far come back with it.
                    if (pos >= size) {
                        out.error = "line " + std::to_string(openLine) +
                                    ": a quoted field opens here and is never closed.";
                        return out;
                    }
                    const char c = text[pos];
                    if (c == '"') {
                        // Two quotes in a row inside a quoted field stand for one literal quote
                        // and do not close the field.
                        if (pos + 1 < size && text[pos + 1] == '"') {
                            cell += '"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    // A line break inside quotes is stored as a single \n whatever the file's line
                    // end is. line still moves on, so the records after it get the right line
                    // numbers.
                    if (c == '\r' || c == '\n') {
                        passLineEnd();
                        cell += '\n';
                        continue;
                    }
                    // Runs of plain characters go across at once.
                    const std::size_t run = text.find_first_of("\"\r\n", pos);
                    const std::size_t stop = run == std::string_view::npos ? size : run;
                    cell.append(text.substr(pos, stop - pos));
                    pos = stop;
                }
                // Text after the closing quote (not valid, but written by some programs)
                // stays with the field.
                std::size_t end = pos;
                while (end < size && text[end] != delimiter && text[end] != '\r' &&
                       text[end] != '\n')
                    ++end;
                // With the input "12"ab, the field becomes 12ab; the text after the quote is
                // trimmed like an unquoted field.
                cell.append(trimBlanks(text.substr(pos, end - pos), delimiter));
                pos = end;
            } else {
                std::size_t end = p;
                while (end < size && text[end] != delimiter && text[end] != '\r' &&
                       text[end] != '\n')
                    ++end;
                cell = std::string(trimBlanks(text.substr(p, end - p), delimiter));
                pos = end;
            }
            // filled stays false for a line of only delimiters such as ",,,", so that line gives
            // no record.
            filled = filled || !isBlankText(cell);
            // A cell is added while at most kCsvColumnLimit are stored, so at most kCsvColumnLimit
            // + 1 cells are kept.
            if (record.cells.size() <= static_cast<std::size_t>(kCsvColumnLimit))
                record.cells.push_back(std::move(cell));
            // A delimiter always means another field follows, even at the very end of the text:
            // "a," gives two cells, the second one empty.
            if (pos < size && text[pos] == delimiter) {
                ++pos;
                continue;
            }
            // Otherwise the record ends here, either at a line end, which is passed, or at the end
            // of the text.
            passLineEnd();
            break;
        }
        if (filled)
            out.records.push_back(std::move(record));
    }
    return out;
}

// Text that Utf16ToUtf8 accepts is used as it is, whatever encoding was chosen. Otherwise the
// chosen encoding decodes the bytes. Line numbers are collected only for UTF-8 bytes that are not
// valid UTF-8, and only when undecoded is given.
std::string CsvText(std::string_view bytes, TextEncoding encoding, std::vector<int>* undecoded) {
    std::string text;
    if (Utf16ToUtf8(bytes, text))
        return text;
    if (undecoded && encoding == TextEncoding::Utf8 && !IsValidUtf8(bytes))
        *undecoded = LinesNotUtf8(bytes);
    return DecodeToUtf8(bytes, encoding);
}

// Folds the field to one word: A to Z become lowercase, and dots and spaces are removed, so "Dr.",
// "D R" and "DR" all become "dr". The word must match a list entry exactly, so "debit card"
// becomes "debitcard" and gives 0.
int CsvDirection(std::string_view field) {
    std::string word;
    for (char c : StatementText(field)) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b - 'A' + 'a');
        if (b == 0xE9 || b == 0xC9) // é É of débit, crédit
            b = 'e';
        if (b != '.' && b != ' ')
            word += static_cast<char>(b);
    }
    static const char* const kOut[] = {"d",          "dr",    "db",   "debit",  "debet",
                                       "s",          "soll",  "af",   "-",      "out",
                                       "withdrawal", "cargo", "debe", "debito", "addebito"};
    static const char* const kIn[] = {"c",     "cr",      "credit",   "h",       "haben",
                                      "bij",   "+",       "in",       "deposit", "abono",
                                      "haber", "credito", "accredito"};
    for (const char* w : kOut)
        if (word == w)
            return -1;
    for (const char* w : kIn)
        if (word == w)
            return 1;
    return 0;
}

StatementReadResult ReadCsv(std::string_view bytes, const CsvMapping& mapping,
                            DateOrder dateOrder) {
    StatementReadResult result;
    result.format = StatementFormat::Csv;
    result.statement.format = StatementFormat::Csv;
    result.mapping = mapping;

    // A chosen column must be from 0 to kCsvColumnLimit - 1. A mapping with -1, meaning no column
    // chosen, fails here before any bytes are decoded.
    auto validColumn = [](int c) { return c >= 0 && c < kCsvColumnLimit; };
    if (!validColumn(mapping.dateColumn)) {
        result.error = "No column of the CSV file is chosen as the date.";
        return result;
    }
    if (mapping.debitCredit
            ? !validColumn(mapping.debitColumn) || !validColumn(mapping.creditColumn)
            : !validColumn(mapping.amountColumn)) {
        result.error = mapping.debitCredit
                           ? "No columns of the CSV file are chosen as the debit and the credit."
                           : "No column of the CSV file is chosen as the amount.";
        return result;
    }

    const std::string text = CsvText(bytes, mapping.encoding, &result.undecodedLines);
    CsvSplit split =
        SplitCsv(text, mapping.delimiter, std::clamp(mapping.skipLines, 0, kCsvSkipLimit));
    if (!split.error.empty()) {
        result.error = split.error;
        return result;
    }
    // first is the index of the first transaction record. When the mapping has a header row, the
    // header is the first non-empty record after the skipped lines.
    const std::size_t first = mapping.headerRow ? 1 : 0;
    if (split.records.size() <= first) {
        int lines = 1;
        for (char c : text)
            lines += c == '\n';
        result.error =
            "line " + std::to_string(lines) + ": the CSV file has no rows " +
            (mapping.headerRow && !split.records.empty()
                 ? "after its header (line " + std::to_string(split.records[0].line) + ")."
                 : "of transactions.");
        return result;
    }

    // A column the record lacks, including -1 for a column not chosen, gives an empty field. That
    // is why payee, memo and check columns may be left unset.
    auto field = [](const CsvRecord& r, int column) -> std::string_view {
        if (column < 0 || static_cast<std::size_t>(column) >= r.cells.size())
            return {};
        return r.cells[static_cast<std::size_t>(column)];
    };
    // Collects every row's date and every non-blank amount field, each amount with its line,
    // before anything is read. The date order and the decimal mark are then decided from the whole
    // file. In debit and credit files both columns add their amounts.
    std::vector<std::string> dates, amounts;
    std::vector<int> amountLines;
    for (std::size_t i = first; i < split.records.size(); ++i) {
        const CsvRecord& r = split.records[i];
        dates.emplace_back(field(r, mapping.dateColumn));
        const int columns[] = {mapping.debitCredit ? mapping.debitColumn : mapping.amountColumn,
                               mapping.debitCredit ? mapping.creditColumn : -1};
        for (int c : columns) {
            const std::string_view amount = field(r, c);
            if (!isBlankText(amount)) {
                amounts.emplace_back(amount);
                amountLines.push_back(r.line);
            }
        }
    }

    // The caller's dateOrder comes first, then the mapping's. Only when both are Unknown does the
    // file decide. If the file's dates fit more than one order, the result returns with
    // needsDateOrder and no lines. If the file's dates give no order and the fit is not ambiguous,
    // reading goes on with Unknown.
    result.dateOrders = FitDateOrders(dates);
    DateOrder order = dateOrder != DateOrder::Unknown ? dateOrder : mapping.dateOrder;
    if (order == DateOrder::Unknown) {
        order = result.dateOrders.order();
        if (order == DateOrder::Unknown && result.dateOrders.ambiguous()) {
            result.needsDateOrder = true;
            return result;
        }
    }
    DecimalMark mark = mapping.decimalMark;
    // An ambiguous decimal mark stops the read with needsDecimalMark. choice.exampleIndex indexes
    // amounts, so amountLines gives the line of that same field.
    if (mark == DecimalMark::Auto) {
        const DecimalMarkChoice choice = DecideDecimalMark(amounts);
        if (choice.ambiguous) {
            result.needsDecimalMark = true;
            result.decimalExample = {amountLines[choice.exampleIndex], choice.example,
                                     choice.example};
            return result;
        }
        mark = choice.mark;
    }

    // needed is one more than the highest chosen date or amount column: date 0 and amount 3 need 4
    // fields. The optional columns are not counted, and a missing one reads as empty.
    const int needed =
        1 + (mapping.debitCredit
                 ? std::max({mapping.dateColumn, mapping.debitColumn, mapping.creditColumn})
                 : std::max(mapping.dateColumn, mapping.amountColumn));
    StatementAccount account;
    account.description = "CSV statement";
    // In the second pass, every record after the header becomes a line, whether or not it can be
    // read.
    for (std::size_t i = first; i < split.records.size(); ++i) {
        const CsvRecord& r = split.records[i];
        StatementLine line;
        line.sourceLine = r.line;
        std::string errors;
        // Errors of one row are joined with "; ", so a bad date and a bad amount are both reported
        // on one line.
        auto addError = [&](const std::string& e) { errors += (errors.empty() ? "" : "; ") + e; };
        if (r.cells.size() < static_cast<std::size_t>(needed)) {
            addError("too few fields (" + std::to_string(r.cells.size()) +
                     ", the columns chosen need " + std::to_string(needed) + ")");
        } else {
            const std::string_view dateText = field(r, mapping.dateColumn);
            std::string error;
            if (isBlankText(dateText))
                addError("no date (a total or balance row?)");
            else if (!ReadStatementDate(dateText, order, line.date, error))
                addError("date " + shown(dateText) + ": " + error);

            if (mapping.debitCredit) {
                const std::string_view debitText = field(r, mapping.debitColumn);
                const std::string_view creditText = field(r, mapping.creditColumn);
                AmountReading debit, credit;
                const bool hasDebit = !isBlankText(debitText);
                const bool hasCredit = !isBlankText(creditText);
                if (hasDebit)
                    debit = ReadStatementAmount(debitText, mark);
                if (hasCredit)
                    credit = ReadStatementAmount(creditText, mark);
                if (!debit.ok())
                    addError("debit " + shown(debitText) + ": " + debit.error);
                if (!credit.ok())
                    addError("credit " + shown(creditText) + ": " + credit.error);
                // Once both readings are good: no amount in either column is an error, non-zero
                // amounts in both are an error, and a negative credit is an error. A debit is
                // always made negative, so 12.50 and -12.50 both give -1250 cents. Otherwise the
                // credit is the amount, so an empty debit with a credit of 5.00 gives 500.
                if (debit.ok() && credit.ok()) {
                    if (!hasDebit && !hasCredit)
                        addError("no amount");
                    else if (debit.cents != 0 && credit.cents != 0)
                        addError("amounts in both the debit and the credit column");
                    else if (credit.cents < 0)
                        addError("a negative amount in the credit column");
                    else if (debit.cents != 0)
                        line.amount = -std::llabs(debit.cents); // a minus there says the same
                    else
                        line.amount = credit.cents;
                }
            } else {
                const std::string_view amountText = field(r, mapping.amountColumn);
                if (isBlankText(amountText)) {
                    addError("no amount");
                } else {
                    const AmountReading amount = ReadStatementAmount(amountText, mark);
                    if (!amount.ok()) {
                        addError("amount " + shown(amountText) + ": " + amount.error);
                    } else if (mapping.directionColumn >= 0) {
                        const std::string_view way = field(r, mapping.directionColumn);
                        const int direction = CsvDirection(way);
                        if (direction == 0)
                            addError("debit or credit " + shown(way) + ": not understood");
                        else if (direction > 0 && amount.cents < 0)
                            addError("a negative amount marked as a credit");
                        else
                            line.amount = direction < 0 ? -std::llabs(amount.cents) : amount.cents;
                    } else {
                        // Without a direction column, the amount keeps its own sign, turned around
                        // when reverseSigns is set: 25.00 then gives -2500 cents.
                        line.amount = mapping.reverseSigns ? -amount.cents : amount.cents;
                    }
                }
            }
            // The text columns are read whenever the row has enough fields, even when its date or
            // amount failed, so a bad row still shows its payee and memo.
            line.checkNumber = StatementText(field(r, mapping.checkColumn));
            line.payee = StatementText(field(r, mapping.payeeColumn));
            line.memo = StatementText(field(r, mapping.memoColumn));
        }
        line.error = errors;
        // A line with an error keeps no amount and no date, so only the error text and the row's
        // texts describe it.
        if (!errors.empty()) {
            line.amount = 0;
            line.date = Date{};
        }
        account.lines.push_back(std::move(line));
    }
    result.statement.accounts.push_back(std::move(account));
    return result;
}

// Errors do not stop the preview: the split's error is passed on together with the rows read
// before it. The headings are the header's fields, and any blank or missing heading is named by
// its position. A header "Date,,Amount" over rows of four fields gives Date, Column 2, Amount,
// Column 4.
CsvPreviewTable CsvPreview(std::string_view bytes, const CsvMapping& mapping, std::size_t maxRows) {
    CsvPreviewTable table;
    const std::string text = CsvText(bytes, mapping.encoding);
    // The header record is added to maxRows in the split, so the preview still shows up to maxRows
    // data rows.
    const std::size_t header = mapping.headerRow ? 1 : 0;
    CsvSplit split = SplitCsv(text, mapping.delimiter,
                              std::clamp(mapping.skipLines, 0, kCsvSkipLimit), maxRows + header);
    table.error = split.error;
    std::size_t columns = 0;
    for (const CsvRecord& r : split.records)
        columns = std::max(columns, r.cells.size());
    if (header && !split.records.empty())
        for (const std::string& cell : split.records[0].cells)
            table.headings.push_back(StatementText(cell));
    for (std::size_t c = 0; c < columns; ++c) {
        if (c < table.headings.size() && !table.headings[c].empty())
            continue;
        const std::string name = "Column " + std::to_string(c + 1);
        if (c < table.headings.size())
            table.headings[c] = name;
        else
            table.headings.push_back(name);
    }
    for (std::size_t i = header; i < split.records.size(); ++i) {
        CsvPreviewRow row;
        row.line = split.records[i].line;
        for (const std::string& cell : split.records[i].cells)
            row.cells.push_back(StatementText(cell));
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace corvane
