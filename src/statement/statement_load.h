#pragma once

#include "platform/host.h"
#include "statement/csv_mapping.h"
#include "statement/statement.h"
#include "statement/statement_dates.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The windows of an interactive load that are more than a question: the CSV column step and
// the choice of account. The Qt ones show the dialogs; tests script them.
class StatementLoadUi {
public:
    virtual ~StatementLoadUi() = default;
    // The CSV step, starting from a mapping (the remembered one or a guess) and a profile
    // name; the mapping and name the user accepted, or nothing when cancelled.
    struct CsvChoice {
        CsvMapping mapping;
        std::string profileName;
    };
    virtual std::optional<CsvChoice> mapCsv(std::string_view bytes, const CsvMapping& start,
                                            const std::string& profileName) = 0;
    // Which of several accounts (one text per account); nothing when cancelled.
    virtual std::optional<std::size_t> chooseAccount(const std::vector<std::string>& accounts) = 0;
};

// What the account choice shows for an account: "Checking account ending 2222 (12 lines)".
std::string AccountChoiceText(const StatementAccount& account);

// Reads a statement file for an import, asking what it must: the CSV column step (unless a
// remembered profile reads the file; the accepted mapping is remembered in configDirectory),
// the order of ambiguous dates (a question through host naming an example date), the
// decimal mark of amounts that read both ways (a question naming an example line), and which
// account when the file has several with lines. Every failure is told through host with the
// caption "Import Statement". The result holds exactly the one chosen account; nothing when
// the user cancelled or the file could not be read.
std::optional<Statement> LoadStatement(Host& host, StatementLoadUi& ui, const std::string& path,
                                       const std::string& configDirectory);

// The same without asking, for the command line: what it would have to ask is an error that
// names the option to pass (--profile NAME, --date-order month-first|day-first|year-first,
// --decimal-mark , | ., --account ID|NUMBER).
struct StatementLoadOptions {
    std::string profileName; // a remembered CSV profile by name; empty to find it by the file
    DateOrder dateOrder = DateOrder::Unknown;
    DecimalMark decimalMark = DecimalMark::Auto;
    std::string account; // an account's id, or its number from 1 in the file
};
struct StatementLoadResult {
    std::string error;   // empty when read
    std::string warning; // about a file that was read (lines not in its character set)
    Statement statement; // with exactly one account when read
};
StatementLoadResult LoadStatementWithoutAsking(const std::string& path,
                                               const std::string& configDirectory,
                                               const StatementLoadOptions& options);

// "month-first", "day-first", "year-first" (and "mdy", "dmy", "ymd") to an order; false for
// anything else.
bool DateOrderFromOption(std::string_view text, DateOrder& order);

} // namespace corvane
