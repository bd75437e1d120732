/*
 * Holds the CSV mapping a user is editing for an import and recomputes two previews after every
 * change: the file split into raw cells, and the whole file read as statement lines. Changes that
 * alter how the file splits (encoding, delimiter, skipped lines, header row) go through
 * refreshFile, which rebuilds the split table and the column choices, drops column picks past the
 * new column count, and then calls refreshPreview. Changes that only alter how cells are read go
 * straight to refreshPreview. Combo indexes map to mapping values through fixed tables and enum
 * orders. accept checks the mapping and writes into it what the data decided, or leaves a message
 * and the id of the control to focus.
 */
#include "statement/csv_mapping_form.h"

#include "model/money.h"
#include "statement/statement_dates.h"

#include <algorithm>

namespace corvane {

namespace {

// The encodings in the order of EncodingChoices; an encoding's combo index is its position in this
// table.
constexpr TextEncoding kEncodings[] = {TextEncoding::Utf8, TextEncoding::Windows1252,
                                       TextEncoding::Latin1, TextEncoding::Utf16Le,
                                       TextEncoding::Utf16Be};

} // namespace

// The start mapping is normalised before the first refresh: the name is fitted, skipLines is
// clamped to 0..kCsvSkipLimit, and a delimiter not in kCsvDelimiters falls back to a comma, so
// delimiter() starts at a valid index.
CsvMappingForm::CsvMappingForm(Host& host, std::string bytes, const CsvMapping& start,
                               std::string profileName)
    : m_host(host), m_bytes(std::move(bytes)), m_mapping(start) {
    setProfileName(profileName);
    m_mapping.skipLines = std::clamp(m_mapping.skipLines, 0, kCsvSkipLimit);
    if (std::find(std::begin(kCsvDelimiters), std::end(kCsvDelimiters), m_mapping.delimiter) ==
        std::end(kCsvDelimiters))
        m_mapping.delimiter = ',';
    // Splits and reads the file once, so fileTable, columnChoices, preview and notice are ready
    // before the dialog first asks for them.
    refreshFile();
}

// These texts line up by index with kEncodings; encoding() and chooseEncoding both rely on that
// order.
const std::vector<std::string>& CsvMappingForm::EncodingChoices() {
    static const std::vector<std::string> choices = {"UTF-8", "Windows-1252 (Western European)",
                                                     "ISO-8859-1 (Latin-1)", "UTF-16 little-endian",
                                                     "UTF-16 big-endian"};
    return choices;
}

// chooseDelimiter uses a combo index from these texts as an index into kCsvDelimiters, so the two
// lists must stay in the same order.
const std::vector<std::string>& CsvMappingForm::DelimiterChoices() {
    static const std::vector<std::string> choices = {"Comma ( , )", "Semicolon ( ; )", "Tab",
                                                     "Vertical bar ( | )"};
    return choices;
}

// Index 1 is the debit and credit mode; chooseAmountMode treats every other index as the single
// amount column.
const std::vector<std::string>& CsvMappingForm::AmountModeChoices() {
    static const std::vector<std::string> choices = {"One column, minus for money out",
                                                     "A debit and a credit column"};
    return choices;
}

const std::vector<std::string>& CsvMappingForm::DateOrderChoices() {
    // In DateOrder's order.
    static const std::vector<std::string> choices = {"From the dates", "Month first (03/31/2024)",
                                                     "Day first (31/03/2024)",
                                                     "Year first (2024-03-31)"};
    return choices;
}

const std::vector<std::string>& CsvMappingForm::DecimalMarkChoices() {
    // In DecimalMark's order.
    static const std::vector<std::string> choices = {"From the amounts", "Point (1,234.56)",
                                                     "Comma (1.234,56)"};
    return choices;
}

// Gives the position of the mapping's encoding in kEncodings; an encoding not in the table would
// give the table's size, one past the last choice.
int CsvMappingForm::encoding() const {
    const auto* at = std::find(std::begin(kEncodings), std::end(kEncodings), m_mapping.encoding);
    return static_cast<int>(at - std::begin(kEncodings));
}

// The constructor and chooseDelimiter only ever store a delimiter taken from kCsvDelimiters, so
// this position names one of its entries.
int CsvMappingForm::delimiter() const {
    const auto* at =
        std::find(std::begin(kCsvDelimiters), std::end(kCsvDelimiters), m_mapping.delimiter);
    return static_cast<int>(at - std::begin(kCsvDelimiters));
}

// Maps a Column to the mapping field holding its zero-based column index, where -1 means none;
// Memo falls through the switch to memoColumn.
int& CsvMappingForm::columnField(Column which) {
    switch (which) {
    case Column::Date:
        return m_mapping.dateColumn;
    case Column::Amount:
        return m_mapping.amountColumn;
    case Column::Debit:
        return m_mapping.debitColumn;
    case Column::Credit:
        return m_mapping.creditColumn;
    case Column::Direction:
        return m_mapping.directionColumn;
    case Column::Check:
        return m_mapping.checkColumn;
    case Column::Payee:
        return m_mapping.payeeColumn;
    case Column::Memo:
        break;
    }
    return m_mapping.memoColumn;
}

// Adds one so that -1 (none) becomes combo index 0 and column 0 becomes index 1, matching
// columnChoices where "(none)" comes first; the const_cast only serves to read the field.
int CsvMappingForm::column(Column which) const {
    return const_cast<CsvMappingForm*>(this)->columnField(which) + 1;
}

// Amount and Direction belong to the one-column mode, Debit and Credit to the debit and credit
// mode; every other column applies in both.
bool CsvMappingForm::columnApplies(Column which) const {
    switch (which) {
    case Column::Amount:
    case Column::Direction:
        return !m_mapping.debitCredit;
    case Column::Debit:
    case Column::Credit:
        return m_mapping.debitCredit;
    default:
        return true;
    }
}

// Reversing signs is offered only for a single amount column with no direction column chosen.
bool CsvMappingForm::reverseSignsApplies() const {
    return !m_mapping.debitCredit && m_mapping.directionColumn < 0;
}

void CsvMappingForm::setReverseSigns(bool reverse) {
    m_mapping.reverseSigns = reverse;
    refreshPreview();
}

// An index outside the table is ignored and nothing is refreshed.
void CsvMappingForm::chooseEncoding(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kEncodings)))
        return;
    m_mapping.encoding = kEncodings[index];
    refreshFile();
}

void CsvMappingForm::chooseDelimiter(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kCsvDelimiters)))
        return;
    m_mapping.delimiter = kCsvDelimiters[index];
    refreshFile();
}

// Clamped to 0..kCsvSkipLimit, so a negative or oversized value from the spin box still splits the
// file.
void CsvMappingForm::setSkipLines(int lines) {
    m_mapping.skipLines = std::clamp(lines, 0, kCsvSkipLimit);
    refreshFile();
}

void CsvMappingForm::setHeaderRow(bool header) {
    m_mapping.headerRow = header;
    refreshFile();
}

// The column picks of the other mode are left in the mapping, so switching back shows them again.
void CsvMappingForm::chooseAmountMode(int index) {
    m_mapping.debitCredit = index == 1;
    refreshPreview();
}

// Index 0, or anything outside 1..number of columns, stores -1 (none). Example: with choices
// "(none)", "1: Date", "2: Amount", columns is 2 and index 2 stores column 1.
void CsvMappingForm::chooseColumn(Column which, int index) {
    const int columns = static_cast<int>(m_columnChoices.size()) - 1;
    columnField(which) = index >= 1 && index <= columns ? index - 1 : -1;
    refreshPreview();
}

// An out-of-range index leaves the order as it was but still refreshes the preview.
void CsvMappingForm::chooseDateOrder(int index) {
    if (index >= 0 && index < static_cast<int>(DateOrderChoices().size()))
        m_mapping.dateOrder = static_cast<DateOrder>(index);
    refreshPreview();
}

void CsvMappingForm::chooseDecimalMark(int index) {
    if (index >= 0 && index < static_cast<int>(DecimalMarkChoices().size()))
        m_mapping.decimalMark = static_cast<DecimalMark>(index);
    refreshPreview();
}

// The name is passed through StatementText and cut to kProfileNameLength before it is kept.
void CsvMappingForm::setProfileName(const std::string& name) {
    m_profileName = FitStatementText(StatementText(name), kProfileNameLength);
}

void CsvMappingForm::refreshFile() {
    m_fileTable = CsvPreview(m_bytes, m_mapping, kPreviewRows);
    // "(none)" comes first so that combo index c + 1 names column c.
    m_columnChoices = {"(none)"};
    for (std::size_t c = 0; c < m_fileTable.headings.size(); ++c)
        m_columnChoices.push_back(std::to_string(c + 1) + ": " + m_fileTable.headings[c]);
    // A column the file no longer has (another delimiter) is no choice.
    const int columns = static_cast<int>(m_fileTable.headings.size());
    for (Column which : {Column::Date, Column::Amount, Column::Debit, Column::Credit,
                         Column::Direction, Column::Check, Column::Payee, Column::Memo}) {
        // For example, after a delimiter change from three columns to two, a pick of column 2
        // becomes -1.
        int& field = columnField(which);
        if (field >= columns)
            field = -1;
    }
    refreshPreview();
}

void CsvMappingForm::refreshPreview() {
    m_preview.clear();
    m_notice.clear();
    const CsvMapping& m = m_mapping;
    // Reading needs a date column and, depending on the amount mode, either the amount column or
    // both the debit and the credit columns.
    const bool amounts =
        m.debitCredit ? m.debitColumn >= 0 && m.creditColumn >= 0 : m.amountColumn >= 0;
    if (m.dateColumn < 0 || !amounts) {
        // Without these choices nothing is read; the notice asks for the first missing one, unless
        // the split itself failed, in which case its error is shown instead.
        m_read = StatementReadResult{};
        m_notice = m.dateColumn < 0 ? "Choose the column of the dates."
                   : m.debitCredit  ? "Choose the debit and the credit columns."
                                    : "Choose the column of the amounts.";
        if (!m_fileTable.error.empty())
            m_notice = m_fileTable.error;
        return;
    }
    // m_read keeps the result with the user's own mapping for accept to check, while the loop
    // below reads with a copy.
    m_read = ReadCsv(m_bytes, m);
    StatementReadResult shown = m_read;
    // Show the rest as it reads; the dates and amounts that read both ways wait for the user.
    bool datesOpen = false, amountsOpen = false;
    CsvMapping shownMapping = m;
    // Each pass gives one open question a placeholder answer (month first for dates, point for
    // amounts) and reads again, so the other cells can still be shown; the loop ends when the read
    // asks neither question.
    for (;;) {
        if (shown.needsDateOrder) {
            datesOpen = true;
            shownMapping.dateOrder = DateOrder::MonthFirst;
            m_notice = "The dates read both ways: " + DateOrderQuestion(shown.dateOrders.example) +
                       " Choose the date order.";
        } else if (shown.needsDecimalMark) {
            amountsOpen = true;
            shownMapping.decimalMark = DecimalMark::Point;
            // When the dates are open too, the amounts question is appended after the dates
            // question, separated by a space.
            m_notice += std::string(m_notice.empty() ? "" : " ") + "The amounts read two ways. " +
                        DecimalMarkQuestion(shown.decimalExample) + " Choose the decimal mark.";
        } else {
            break;
        }
        shown = ReadCsv(m_bytes, shownMapping);
    }
    // An error of the placeholder read replaces any question in the notice.
    if (!shown.error.empty()) {
        m_notice = shown.error;
        return;
    }
    // Only the first account's lines are previewed.
    if (shown.statement.accounts.empty())
        return;
    const std::vector<StatementLine>& lines = shown.statement.accounts[0].lines;
    // Unreadable lines are counted over the whole file, not just the rows shown.
    std::size_t bad = 0;
    for (const StatementLine& line : lines)
        bad += !line.error.empty();
    for (std::size_t i = 0; i < lines.size() && i < kPreviewRows; ++i) {
        const StatementLine& line = lines[i];
        PreviewRow row;
        row.line = line.sourceLine;
        row.error = line.error;
        if (line.error.empty()) {
            // Values read with a placeholder answer show as "?" rather than as a guess.
            row.date = datesOpen ? "?" : FormatStatementDate(line.date);
            row.amount = amountsOpen ? "?" : FormatMoney(line.amount);
        }
        row.checkNumber = line.checkNumber;
        row.payee = line.payee;
        row.memo = line.memo;
        m_preview.push_back(std::move(row));
    }
    // With no question or error, the notice sums up the whole file; for example, 12 lines with one
    // error give "12 rows, 1 that cannot be read." followed by any text about undecoded lines.
    if (m_notice.empty()) {
        m_notice = std::to_string(lines.size()) + (lines.size() == 1 ? " row" : " rows");
        if (bad > 0)
            m_notice += ", " + std::to_string(bad) + " that cannot be read";
        m_notice += ".";
        if (!shown.undecodedLines.empty())
            m_notice += " " + UndecodedLinesText(shown.undecodedLines);
    }
}

// Shows the message, records the control for the dialog to focus, and returns false so that each
// check in accept can end in one statement.
bool CsvMappingForm::refuse(int controlId, const std::string& text) {
    m_host.messageBox(text, kImportStatementCaption);
    m_focus = controlId;
    return false;
}

// Checks run from the column choices to the whole-file read with the user's mapping, its open
// questions, and whether any row reads at all; the first failure decides the message and the
// focus.
bool CsvMappingForm::accept() {
    // Reset first so that a success leaves no control to focus.
    m_focus = 0;
    const CsvMapping& m = m_mapping;
    if (m.dateColumn < 0)
        return refuse(kIdDateColumn, "Please choose the column that holds the dates.");
    if (m.debitCredit) {
        if (m.debitColumn < 0)
            return refuse(kIdDebitColumn,
                          "Please choose the column that holds the money going out (debits).");
        if (m.creditColumn < 0)
            return refuse(kIdCreditColumn,
                          "Please choose the column that holds the money coming in (credits).");
        if (m.debitColumn == m.creditColumn)
            return refuse(kIdCreditColumn,
                          "The debit and the credit columns must be two different columns.");
    } else if (m.amountColumn < 0) {
        return refuse(kIdAmountColumn, "Please choose the column that holds the amounts.");
    }
    // A whole-file read error sends focus to the delimiter choice.
    if (!m_read.error.empty())
        return refuse(kIdDelimiter, m_read.error);
    if (m_read.needsDateOrder)
        return refuse(kIdDateOrder, "The dates of this file read both ways. " +
                                        DateOrderQuestion(m_read.dateOrders.example) +
                                        " Please choose the date order.");
    if (m_read.needsDecimalMark)
        return refuse(kIdDecimalMark, "The amounts of this file read two ways. " +
                                          DecimalMarkQuestion(m_read.decimalExample) +
                                          " Please choose the decimal mark.");
    const std::vector<StatementLine>& lines = m_read.statement.accounts.at(0).lines;
    const auto good = std::find_if(lines.begin(), lines.end(),
                                   [](const StatementLine& l) { return l.error.empty(); });
    if (good == lines.end()) {
        const std::string first = lines.empty() ? std::string()
                                                : " (line " + std::to_string(lines[0].sourceLine) +
                                                      ": " + lines[0].error + ")";
        return refuse(kIdDateColumn,
                      "No row of the file can be read with these columns" + first + ".");
    }
    // What the file's data decided is kept, so that the bank's next file reads the same even
    // when its own dates or amounts would leave it open.
    if (m_mapping.dateOrder == DateOrder::Unknown) {
        // orders is a bit set of the orders the dates allow; orders & (orders - 1) clears its
        // lowest bit, so the test holds only for exactly one set bit, e.g. 0b100 & 0b011 is 0 but
        // 0b110 & 0b101 is not.
        const DateOrderSet orders = m_read.dateOrders.orders;
        if (orders != 0 && (orders & (orders - 1)) == 0)
            m_mapping.dateOrder = m_read.dateOrders.order();
    }
    if (m_mapping.decimalMark == DecimalMark::Auto) {
        std::vector<std::string> amounts;
        // The file is split again to gather every non-empty cell of the amount columns, past the
        // header row, so the decision rests on all of the file's amounts.
        const CsvSplit split = SplitCsv(CsvText(m_bytes, m.encoding), m.delimiter, m.skipLines);
        const std::vector<int> columns = m.debitCredit
                                             ? std::vector<int>{m.debitColumn, m.creditColumn}
                                             : std::vector<int>{m.amountColumn};
        for (std::size_t i = m.headerRow ? 1 : 0; i < split.records.size(); ++i)
            for (int c : columns) {
                // Cells beyond the end of a short record are skipped.
                const auto at = static_cast<std::size_t>(c);
                if (at < split.records[i].cells.size() && !split.records[i].cells[at].empty())
                    amounts.push_back(split.records[i].cells[at]);
            }
        // Only a decided mark is stored; otherwise Auto stays and the next file is judged on its
        // own amounts.
        const DecimalMarkChoice mark = DecideDecimalMark(amounts);
        if (mark.decided)
            m_mapping.decimalMark = mark.mark;
    }
    return true;
}

// Opens the import's help topic through the host.
void CsvMappingForm::help() {
    m_host.help(kImportStatementHelpTopic);
}

} // namespace corvane
