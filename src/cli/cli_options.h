#pragma once

#include "export/account_export.h"
#include "export/export_text.h"
#include "model/sort.h"
#include "statement/statement_amount.h"
#include "statement/statement_dates.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// Exit codes, as the manual page lists them.
enum ExitCode : int {
    ExitDone = 0,
    ExitError = 1,        // an error; nothing was changed
    ExitUsage = 2,        // the command line was wrong
    ExitNeedsReview = 3,  // an import has lines to review and --review fail was asked for
    ExitLinesLeftOut = 4, // an import saved, but statement lines it could not read were left out
};

enum class OutputStyle { Text, Csv };

// What the command line asked for.
struct CliOptions {
    std::string command; // register, balance, export, check; empty with --help or --version
    bool help = false;
    bool version = false;
    std::vector<std::string> files; // the account first, then what the command takes
    std::optional<Date> from, to;
    // report: a year or the range above, a column a month or a year, cleared entries only.
    std::optional<int> year;
    bool byYear = false;
    bool clearedOnly = false;
    int sortMode = SortChronological;
    OutputStyle style = OutputStyle::Text;
    std::optional<ExportFormat> exportFormat;
    std::string outputFile;   // -o
    std::string passwordFile; // --password-file
    // import: the statement is files[1].
    bool dryRun = false;
    std::string profile;         // a remembered CSV profile by name
    std::string review = "fail"; // what becomes of lines to review: fail, skip or add
    DateOrder dateOrder = DateOrder::Unknown;
    DecimalMark decimalMark = DecimalMark::Auto; // of amounts that read both ways
    std::string statementAccount;                // which account of a statement with several
    bool splitLinks = false; // import: an account with other names (hard links) is saved
    // Kept for the commands that take them; the others refuse them.
    std::vector<std::string> given; // the options given, by their long names
};

// Parses argv; on a mistake, error says what was wrong (the exit code is then ExitUsage).
std::optional<CliOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error);

// "2026-01-31" or "1/31/2026" (a two-digit year as the entry dialog widens it).
std::optional<Date> ParseCliDate(const std::string& text);
// chronological, reverse, check, high, low, type, comments.
std::optional<int> SortModeNamed(const std::string& name);

const char* UsageText();

} // namespace corvane
