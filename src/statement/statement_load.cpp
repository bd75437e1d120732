/*
 * Turns a statement file's bytes into a Statement that holds one account, in two ways.
 * LoadStatement asks the user through Host and a StatementLoadUi, while LoadStatementWithoutAsking
 * turns each question into an error that names a command-line option. Both read the bytes and
 * settle a CSV mapping: a remembered profile (found by the file or by name), a guess, or the
 * user's choice. They then call ReadStatement with those options and pick one account among those
 * with lines. The interactive path reads the file again after each date-order or decimal-mark
 * answer and saves accepted mappings to the CSV profiles in configDirectory.
 */
#include "statement/statement_load.h"

#include "statement/csv_guess.h"
#include "statement/csv_mapping_form.h"
#include "statement/csv_profiles.h"
#include "statement/statement_format.h"
#include "statement/statement_reader.h"

#include <memory>

namespace corvane {

namespace {

// The accounts of a statement that have lines to import.
std::vector<std::size_t> accountsWithLines(const Statement& statement) {
    // Indices into statement.accounts in file order, skipping accounts with no lines, so an empty
    // result means there is nothing to import.
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < statement.accounts.size(); ++i)
        if (!statement.accounts[i].lines.empty())
            found.push_back(i);
    return found;
}

// Copies only the format and the account at index; the caller must pass an index below
// accounts.size().
Statement withOneAccount(const StatementReadResult& result, std::size_t index) {
    Statement statement;
    statement.format = result.statement.format;
    statement.accounts.push_back(result.statement.accounts[index]);
    return statement;
}

// NotAStatementReason is checked first because detection falls back to CSV for anything that is
// neither OFX nor QIF, so a picture or binary data would otherwise reach the column step.
bool isCsv(std::string_view bytes) {
    return NotAStatementReason(bytes).empty() &&
           DetectStatementFormat(bytes) == StatementFormat::Csv;
}

// A remembered mapping still reads the bank's file: no whole-file error, and a line that
// reads (or only the date order to ask).
bool readsTheFile(const StatementReadResult& r) {
    // A whole-file error or a request for a new mapping means the remembered mapping no longer
    // fits, so the column step is shown again.
    if (!r.error.empty() || r.needsMapping)
        return false;
    // A pending date-order or decimal-mark question still counts as reading, since the question
    // loop after the column step asks it.
    if (r.needsDateOrder || r.needsDecimalMark)
        return true;
    // Otherwise one line without an error is enough; a file whose lines all fail goes back to the
    // column step.
    for (const StatementAccount& account : r.statement.accounts)
        for (const StatementLine& line : account.lines)
            if (line.error.empty())
                return true;
    return false;
}

const char* const kNoLines = "The statement has no transactions to import.";

} // namespace

// An account with no description shows as "Account": 1 line gives "Account (1 line)", 12 give
// "Account (12 lines)".
std::string AccountChoiceText(const StatementAccount& account) {
    const std::string name = account.description.empty() ? "Account" : account.description;
    const std::size_t n = account.lines.size();
    return name + " (" + std::to_string(n) + (n == 1 ? " line)" : " lines)");
}

std::optional<Statement> LoadStatement(Host& host, StatementLoadUi& ui, const std::string& path,
                                       const std::string& configDirectory) {
    // A busy pointer while the file is read, never while a window waits for the user.
    std::unique_ptr<BusyIndicator> busy = host.busy("Reading the statement...", false);
    // Drops the busy pointer before the message box so it never shows while the warning waits, and
    // returns nothing so callers can return its result directly.
    auto fail = [&](const std::string& text) -> std::optional<Statement> {
        busy.reset();
        host.messageBox(text, kImportStatementCaption, MessageButtons::Ok, MessageIcon::Warning);
        return std::nullopt;
    };
    std::string bytes, error;
    if (!ReadStatementBytes(path, bytes, error))
        return fail(error);

    StatementOptions options;
    CsvProfiles profiles;
    std::string profileName;
    // Saves a profile keyed from the bytes and the mapping under the current profileName; a failed
    // save only warns, and the import goes on with the mapping.
    auto remember = [&](const CsvMapping& mapping) {
        CsvProfile profile;
        profile.key = CsvProfileKey(bytes, mapping);
        profile.name = profileName;
        profile.mapping = mapping;
        profiles.remember(profile);
        if (!profiles.save(configDirectory)) {
            busy.reset();
            host.messageBox("The columns of this bank's files could not be remembered: " +
                                std::string(kCsvProfilesFileName) + " could not be written.",
                            kImportStatementCaption, MessageButtons::Ok, MessageIcon::Warning);
        }
    };
    // Only CSV needs a mapping; OFX and QIF go straight to ReadStatement with empty options.
    if (isCsv(bytes)) {
        profiles.load(configDirectory);
        CsvMapping start;
        bool ask = true;
        // A profile found for these bytes is tried in a trial read, and the dialog is skipped only
        // if readsTheFile accepts that read; otherwise the profile's mapping and name still seed
        // the dialog.
        if (const std::optional<CsvProfile> profile = profiles.find(bytes)) {
            start = profile->mapping;
            profileName = profile->name;
            StatementOptions trial;
            trial.csvMapping = start;
            ask = !readsTheFile(ReadStatement(bytes, trial));
        } else {
            // A table whose columns the guess cannot tell is still the user's to map.
            const CsvGuess guess = GuessCsvMapping(bytes);
            // With no table at all, the error of a read without a mapping is shown instead of the
            // column step.
            if (!guess.table)
                return fail(ReadStatement(bytes, {}).error);
            start = guess.mapping;
        }
        if (ask) {
            // The busy pointer goes before the dialog opens and is made again before the read
            // below.
            busy.reset();
            const std::optional<StatementLoadUi::CsvChoice> choice =
                ui.mapCsv(bytes, start, profileName);
            // Cancelling the column step cancels the whole load without a message.
            if (!choice)
                return std::nullopt;
            profileName = choice->profileName;
            options.csvMapping = choice->mapping;
            // The accepted mapping is saved at once, before the file is read with it.
            remember(choice->mapping);
        } else {
            options.csvMapping = start;
        }
    }

    if (!busy)
        busy = host.busy("Reading the statement...", false);
    StatementReadResult result = ReadStatement(bytes, options);
    bool asked = false;
    // Each answer is put into options and the whole file is read again, until neither question is
    // needed; the date order is asked before the decimal mark. Any answer other than 0 or 1, such
    // as Cancel at 2, returns nothing.
    while (result.needsDateOrder || result.needsDecimalMark) {
        busy.reset();
        if (result.needsDateOrder) {
            const int answer = host.askChoice(
                DateOrderQuestion(result.dateOrders.example), kImportStatementCaption,
                {"&Month first", "&Day first", "Cancel"}, 2, 2, MessageIcon::Question);
            if (answer != 0 && answer != 1)
                return std::nullopt;
            options.dateOrder = answer == 0 ? DateOrder::MonthFirst : DateOrder::DayFirst;
        } else {
            const int answer =
                host.askChoice(DecimalMarkQuestion(result.decimalExample), kImportStatementCaption,
                               {"&Point", "&Comma", "Cancel"}, 2, 2, MessageIcon::Question);
            if (answer != 0 && answer != 1)
                return std::nullopt;
            options.decimalMark = answer == 0 ? DecimalMark::Point : DecimalMark::Comma;
        }
        asked = true;
        busy = host.busy("Reading the statement...", false);
        result = ReadStatement(bytes, options);
    }
    // The bank's next file reads the same without the questions.
    if (asked && options.csvMapping && result.ok()) {
        // Answers go into a copy of the mapping only where the user gave one; an Unknown date
        // order or Auto decimal mark leaves the mapping's own value.
        CsvMapping mapping = *options.csvMapping;
        if (options.dateOrder != DateOrder::Unknown)
            mapping.dateOrder = options.dateOrder;
        if (options.decimalMark != DecimalMark::Auto)
            mapping.decimalMark = options.decimalMark;
        remember(mapping);
    }
    // A read error is reported before the generic message so the user sees its reason.
    if (!result.error.empty())
        return fail(result.error);
    if (!result.ok())
        return fail("The statement could not be read.");

    const std::vector<std::size_t> candidates = accountsWithLines(result.statement);
    if (candidates.empty())
        return fail(kNoLines);
    // With a single account that has lines, it is taken without opening a window.
    std::size_t chosen = candidates[0];
    busy.reset();
    // Lines outside the file's character set are warned about, but the statement is still
    // imported.
    if (!result.undecodedLines.empty())
        host.messageBox(UndecodedLinesText(result.undecodedLines), kImportStatementCaption,
                        MessageButtons::Ok, MessageIcon::Warning);
    if (candidates.size() > 1) {
        std::vector<std::string> texts;
        for (std::size_t i : candidates)
            texts.push_back(AccountChoiceText(result.statement.accounts[i]));
        const std::optional<std::size_t> pick = ui.chooseAccount(texts);
        // A pick outside the offered list is treated like a cancel.
        if (!pick || *pick >= candidates.size())
            return std::nullopt;
        chosen = candidates[*pick];
    }
    return withOneAccount(result, chosen);
}

// Matching is exact and case-sensitive, and order is left unchanged when false is returned.
bool DateOrderFromOption(std::string_view text, DateOrder& order) {
    if (text == "month-first" || text == "mdy") {
        order = DateOrder::MonthFirst;
        return true;
    }
    if (text == "day-first" || text == "dmy") {
        order = DateOrder::DayFirst;
        return true;
    }
    if (text == "year-first" || text == "ymd") {
        order = DateOrder::YearFirst;
        return true;
    }
    return false;
}

// Every failure returns with error set and the statement left default.
StatementLoadResult LoadStatementWithoutAsking(const std::string& path,
                                               const std::string& configDirectory,
                                               const StatementLoadOptions& options) {
    StatementLoadResult out;
    std::string bytes;
    if (!ReadStatementBytes(path, bytes, out.error))
        return out;

    StatementOptions read;
    // The date order and decimal mark from options are passed for every format, not only CSV.
    read.dateOrder = options.dateOrder;
    read.decimalMark = options.decimalMark;
    if (isCsv(bytes)) {
        CsvProfiles profiles;
        profiles.load(configDirectory);
        // A named profile takes precedence over one found by the file, and a name that is not
        // remembered is an error rather than a fall back to guessing.
        if (!options.profileName.empty()) {
            const CsvProfile* profile = profiles.findByName(options.profileName);
            if (!profile) {
                out.error = "No CSV profile named \"" + options.profileName +
                            "\" is remembered in " + kCsvProfilesFileName + ".";
                return out;
            }
            read.csvMapping = profile->mapping;
        } else if (const std::optional<CsvProfile> profile = profiles.find(bytes)) {
            read.csvMapping = profile->mapping;
        } else {
            const CsvGuess guess = GuessCsvMapping(bytes);
            // Unlike LoadStatement, a guess is used only when its columns are sure. A table that
            // does not look like a statement, or that does but with unsure columns, is an error;
            // with no table, the read goes on without a mapping.
            if (guess.table && !guess.looksLikeStatement) {
                out.error = "The columns of this CSV file could not be found (" + guess.reason +
                            "): import it once in the program, which lets you choose them and "
                            "remembers them, then pass --profile NAME.";
                return out;
            }
            if (guess.looksLikeStatement && !guess.columnsSure) {
                out.error = "The columns of this CSV file cannot be told for sure: import it once "
                            "in the program, which remembers them, or pass --profile NAME.";
                return out;
            }
            if (guess.columnsSure)
                read.csvMapping = guess.mapping;
        }
    }
    const StatementReadResult result = ReadStatement(bytes, read);
    if (!result.error.empty()) {
        out.error = result.error;
        return out;
    }
    // The questions are checked in the same order as the interactive loop, date order first.
    if (result.needsDateOrder) {
        out.error = "The dates of this file read both ways: " +
                    DateOrderQuestion(result.dateOrders.example) +
                    " Pass --date-order month-first or --date-order day-first.";
        return out;
    }
    if (result.needsDecimalMark) {
        out.error = "The amounts of this file read two ways. " +
                    DecimalMarkQuestion(result.decimalExample) +
                    " Pass --decimal-mark . (a point) or --decimal-mark , (a comma).";
        return out;
    }
    // The warning is set before the ok check, so it is kept even when the read then fails.
    out.warning = UndecodedLinesText(result.undecodedLines);
    if (!result.ok()) {
        out.error = "The statement could not be read.";
        return out;
    }
    const std::vector<std::size_t> candidates = accountsWithLines(result.statement);
    if (candidates.empty()) {
        out.error = kNoLines;
        return out;
    }
    std::optional<std::size_t> chosen;
    // --account matches an account's id or its number from 1 among the accounts with lines, so the
    // numbering skips empty accounts. For example, candidates {0, 2} make "2" pick account index
    // 2. When several accounts fit, the last match wins.
    if (!options.account.empty()) {
        for (std::size_t n = 0; n < candidates.size(); ++n)
            if (result.statement.accounts[candidates[n]].id == options.account ||
                std::to_string(n + 1) == options.account)
                chosen = candidates[n];
    } else if (candidates.size() == 1) {
        chosen = candidates[0];
    }
    // Without --account and with several accounts, or when nothing matched, each candidate is
    // listed as "1: id, Account (3 lines)", joined with "; ".
    if (!chosen) {
        std::string list;
        for (std::size_t n = 0; n < candidates.size(); ++n) {
            const StatementAccount& a = result.statement.accounts[candidates[n]];
            list += (n ? "; " : "") + std::to_string(n + 1) + ": " +
                    (a.id.empty() ? std::string("(no id)") : a.id) + ", " + AccountChoiceText(a);
        }
        out.error = (options.account.empty()
                         ? "The file holds " + std::to_string(candidates.size()) + " accounts ("
                         : "The file holds no account \"" + options.account + "\" (") +
                    list + "): pass --account with the id or number of one.";
        return out;
    }
    out.statement = withOneAccount(result, *chosen);
    return out;
}

} // namespace corvane
