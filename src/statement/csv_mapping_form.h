#pragma once

#include "platform/host.h"
#include "statement/csv_mapping.h"
#include "statement/csv_reader.h"
#include "statement/statement_reader.h"

#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

// The help topic of importing a statement: the column step and the import's preview.
inline constexpr int kImportStatementHelpTopic = 700;
// The caption of every window and message of the import.
inline constexpr const char* kImportStatementCaption = "Import Statement";

// The CSV step of an import: which encoding, delimiter, preamble, header row and columns read
// a bank's file, with a live preview of the first rows as they would be imported.
class CsvMappingForm {
public:
    static constexpr int kIdHelp = 701;
    static constexpr int kIdEncoding = 702;
    static constexpr int kIdDelimiter = 703;
    static constexpr int kIdSkipLines = 704;
    static constexpr int kIdHeaderRow = 705;
    static constexpr int kIdAmountMode = 706;
    static constexpr int kIdDateColumn = 707;
    static constexpr int kIdAmountColumn = 708;
    static constexpr int kIdDebitColumn = 709;
    static constexpr int kIdCreditColumn = 710;
    static constexpr int kIdDirectionColumn = 711;
    static constexpr int kIdCheckColumn = 712;
    static constexpr int kIdPayeeColumn = 713;
    static constexpr int kIdMemoColumn = 714;
    static constexpr int kIdDateOrder = 715;
    static constexpr int kIdDecimalMark = 716;
    static constexpr int kIdProfileName = 717;
    static constexpr int kIdFileTable = 718;
    static constexpr int kIdPreviewTable = 719;
    static constexpr int kIdNotice = 720;

    // The rows the preview shows.
    static constexpr std::size_t kPreviewRows = 10;
    // The longest profile name the form takes.
    static constexpr std::size_t kProfileNameLength = 40;

    enum class Column { Date, Amount, Debit, Credit, Direction, Check, Payee, Memo };

    // bytes: the whole file; start: the mapping to begin with (a guess or a remembered one).
    CsvMappingForm(Host& host, std::string bytes, const CsvMapping& start,
                   std::string profileName = std::string());

    // The texts of the choices, in combo order.
    static const std::vector<std::string>& EncodingChoices();
    static const std::vector<std::string>& DelimiterChoices();
    static const std::vector<std::string>& AmountModeChoices();
    static const std::vector<std::string>& DateOrderChoices();
    static const std::vector<std::string>& DecimalMarkChoices();
    // "(none)" and then one per column of the file: "1: Date", "2: Description", ...
    const std::vector<std::string>& columnChoices() const { return m_columnChoices; }

    // The choices as combo indexes.
    int encoding() const;
    int delimiter() const;
    int skipLines() const { return m_mapping.skipLines; }
    bool headerRow() const { return m_mapping.headerRow; }
    int amountMode() const { return m_mapping.debitCredit ? 1 : 0; }
    int column(Column which) const; // 0 for none, else the column's number
    int dateOrder() const { return static_cast<int>(m_mapping.dateOrder); }
    int decimalMark() const { return static_cast<int>(m_mapping.decimalMark); }
    const std::string& profileName() const { return m_profileName; }
    // Whether a column choice means something with the amount mode chosen (the dialog shows
    // only those).
    bool columnApplies(Column which) const;

    // One action per change the user makes; each updates the preview.
    void chooseEncoding(int index);
    void chooseDelimiter(int index);
    void setSkipLines(int lines);
    void setHeaderRow(bool header);
    void chooseAmountMode(int index);
    void chooseColumn(Column which, int index);
    void chooseDateOrder(int index);
    void chooseDecimalMark(int index);
    void setProfileName(const std::string& name);

    // OK: true when the dialog closes with the mapping to use (the date order and decimal
    // mark the file's data decided are written into it, so that the bank's next file reads
    // the same). False after a message saying what is missing; focus() names the control.
    bool accept();
    void help();

    // The start of the file as split (headings and raw cells).
    const CsvPreviewTable& fileTable() const { return m_fileTable; }
    // The first rows as they would be imported: date, amount, check number, payee, memo, or
    // the row's error.
    struct PreviewRow {
        int line = 0;
        std::string date, amount, checkNumber, payee, memo, error;
    };
    const std::vector<PreviewRow>& preview() const { return m_preview; }
    // A sentence over the preview about the whole file ("The dates read both ways: ...", a
    // whole-file error, "12 rows, 1 that cannot be read"); empty when there is nothing to say.
    const std::string& notice() const { return m_notice; }

    const CsvMapping& mapping() const { return m_mapping; }
    int focus() const { return m_focus; }

private:
    void refreshFile();
    void refreshPreview();
    bool refuse(int controlId, const std::string& text);
    int& columnField(Column which);

    Host& m_host;
    std::string m_bytes;
    CsvMapping m_mapping;
    std::string m_profileName;
    CsvPreviewTable m_fileTable;
    std::vector<std::string> m_columnChoices;
    std::vector<PreviewRow> m_preview;
    std::string m_notice;
    StatementReadResult m_read; // the whole file read with the mapping
    int m_focus = 0;
};

} // namespace corvane
