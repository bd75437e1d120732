/*
 * Turns the command line's words into CliOptions and holds the help text. ParseCommandLine walks
 * the words once. The first operand picks an entry from the table in Commands(), and later
 * operands become files. Each option is checked against the known list and then against what that
 * command accepts, and its value is parsed with ParseCliDate, SortModeNamed or the statement and
 * export helpers. The first problem ends parsing with a message in error and no options; after the
 * walk, the operand count and the rules joining options are checked unless help or version was
 * asked for.
 */
#include "cli/cli_options.h"

#include "model/money.h"
#include "statement/statement_load.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

// One entry of the command table: the name typed as the first operand, the exact number of
// operands after it, and the options it accepts; ParseCommandLine refuses any option not listed
// here even when it is a known one.
struct CommandInfo {
    const char* name;
    std::size_t files; // how many file operands it takes
    std::vector<std::string> options;
};

// Built once on first use; ParseCommandLine keeps a pointer into it, which stays valid because the
// vector is static and never changed.
const std::vector<CommandInfo>& Commands() {
    static const std::vector<CommandInfo> commands = {
        {"register", 1, {"--from", "--to", "--sort", "--format", "--password-file"}},
        {"balance", 1, {"--password-file"}},
        {"export", 1, {"--format", "-o", "--sort", "--password-file"}},
        {"check", 1, {"--password-file"}},
        {"report",
         1,
         {"--year", "--from", "--to", "--by", "--cleared", "--format", "--password-file"}},
        {"import",
         2,
         {"--dry-run", "--profile", "--review", "--date-order", "--decimal-mark", "--account",
          "--password-file", "--split-links"}},
        {"versions", 1, {"--password-file"}},
        {"restore", 2, {"--password-file"}},
    };
    return commands;
}

// One to four decimal digits with no sign, so '12345' and '' fail; four is the widest field a date
// or --year can have.
bool Digits(const std::string& text) {
    return !text.empty() && text.size() <= 4 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Keeps empty parts, so '2026--01' gives three parts with an empty middle, which Digits then
// refuses; an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

} // namespace

std::optional<Date> ParseCliDate(const std::string& text) {
    Date date;
    // The dash form is tried first; a text with three dash parts never falls back to the slash
    // form, whatever is wrong with it.
    if (auto iso = Split(text, '-'); iso.size() == 3) {
        // The year must have exactly four digits and month and day one to four, so '2026-3-7' is
        // read as March 7.
        if (iso[0].size() != 4 || !Digits(iso[0]) || !Digits(iso[1]) || !Digits(iso[2]))
            return std::nullopt;
        date = {ParseInt(iso[0]), ParseInt(iso[1]), ParseInt(iso[2])};
    } else if (auto us = Split(text, '/'); us.size() == 3) {
        // A three-digit year is refused; one or two digits go through ExpandYear and four are
        // taken as written, so '3/7/26' becomes month 3, day 7 and the expanded year.
        if (!Digits(us[0]) || !Digits(us[1]) || !Digits(us[2]) || us[2].size() == 3)
            return std::nullopt;
        const std::string year = us[2].size() <= 2 ? ExpandYear(us[2]) : us[2];
        date = {ParseInt(year), ParseInt(us[0]), ParseInt(us[1])};
    } else {
        return std::nullopt;
    }
    // Only ranges are checked, not the length of the month: '2026-02-31' passes.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
        return std::nullopt;
    return date;
}

std::optional<int> SortModeNamed(const std::string& name) {
    static const std::array<std::pair<const char*, int>, 7> modes = {{
        {"chronological", SortChronological},
        {"reverse", SortReverseChronological},
        {"check", SortByCheckNumber},
        {"high", SortHighToLow},
        {"low", SortLowToHigh},
        {"type", SortByType},
        {"comments", SortByComments},
    }};
    // Names must match exactly, case included.
    for (const auto& [n, mode] : modes)
        if (name == n)
            return mode;
    return std::nullopt;
}

// args holds the words after the program name, since the first operand is taken as the command.
std::optional<CliOptions> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error) {
    CliOptions options;
    const CommandInfo* command = nullptr;
    bool operandsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // An operand is a word that does not start with '-', a lone '-', an empty word, or any
        // word after '--'.
        if (operandsOnly || arg.empty() || arg[0] != '-' || arg == "-") {
            if (!command) {
                for (const CommandInfo& c : Commands())
                    if (arg == c.name)
                        command = &c;
                if (!command) {
                    error = "unknown command '" + arg + "'";
                    return std::nullopt;
                }
                options.command = arg;
            } else {
                options.files.push_back(arg);
            }
            continue;
        }
        // '--' reaches this test only before operandsOnly is set; after that it too becomes an
        // operand.
        if (arg == "--") {
            operandsOnly = true;
            continue;
        }
        // Help and version may come anywhere, even before the command, and skip the checks after
        // the loop; an error met earlier in the walk still wins.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        // --name=value or --name value.
        std::string value;
        bool hasValue = false;
        // Only long options split at '=': '-o=x' stays whole and is refused as unknown, while
        // '--from=2026-01-01' gives the name '--from' and the value '2026-01-01'.
        if (const std::size_t eq = arg.find('=');
            arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        static const std::array<const char*, 16> known = {
            "--from",          "--to",      "--sort",    "--format", "-o",
            "--password-file", "--dry-run", "--profile", "--review", "--date-order",
            "--decimal-mark",  "--account", "--year",    "--by",     "--cleared",
            "--split-links"};
        // The known list is checked before the command, so a misspelt option is named as unknown
        // rather than as out of place.
        if (std::find(known.begin(), known.end(), arg) == known.end()) {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        if (!command) {
            error = "the command comes before " + arg;
            return std::nullopt;
        }
        if (std::find(command->options.begin(), command->options.end(), arg) ==
            command->options.end()) {
            error = options.command + " takes no " + arg;
            return std::nullopt;
        }
        // Flags take no value and may be repeated, since they are never recorded in given.
        if (arg == "--dry-run" || arg == "--cleared" || arg == "--split-links") {
            if (hasValue) {
                error = arg + " takes no value";
                return std::nullopt;
            }
            bool& flag = arg == "--dry-run"   ? options.dryRun
                         : arg == "--cleared" ? options.clearedOnly
                                              : options.splitLinks;
            flag = true;
            continue;
        }
        if (!hasValue) {
            // The next word is taken as the value whatever it looks like, so '--to --sort' reads
            // '--sort' as a date and fails there.
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }
        // A repeated option that takes a value fails even when both values are the same.
        if (std::find(options.given.begin(), options.given.end(), arg) != options.given.end()) {
            error = arg + " is given twice";
            return std::nullopt;
        }
        // '--from=' arrives here with an empty value and fails as needing one.
        if (value.empty()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        options.given.push_back(arg);
        if (arg == "--from" || arg == "--to") {
            std::optional<Date> date = ParseCliDate(value);
            if (!date) {
                error = arg + " takes a date as YYYY-MM-DD or M/D/YYYY, not '" + value + "'";
                return std::nullopt;
            }
            (arg == "--from" ? options.from : options.to) = date;
        } else if (arg == "--sort") {
            std::optional<int> mode = SortModeNamed(value);
            if (!mode) {
                error = "--sort takes chronological, reverse, check, high, low, type or "
                        "comments, not '" +
                        value + "'";
                return std::nullopt;
            }
            options.sortMode = *mode;
        } else if (arg == "--year") {
            // Digits limits the year to four digits; '0' is refused by the lower bound.
            if (!Digits(value) || ParseInt(value) < 1) {
                error = "--year takes a year such as 2026, not '" + value + "'";
                return std::nullopt;
            }
            options.year = ParseInt(value);
        } else if (arg == "--by") {
            if (value != "month" && value != "year") {
                error = "--by takes month or year, not '" + value + "'";
                return std::nullopt;
            }
            options.byYear = value == "year";
        } else if (arg == "--format" &&
                   (options.command == "register" || options.command == "report")) {
            if (value != "text" && value != "csv") {
                error = options.command + " --format takes text or csv, not '" + value + "'";
                return std::nullopt;
            }
            options.style = value == "csv" ? OutputStyle::Csv : OutputStyle::Text;
        } else if (arg == "--format") {
            options.exportFormat = ExportFormatNamed(value);
            if (!options.exportFormat) {
                error = "export --format takes csv, qif or ledger, not '" + value + "'";
                return std::nullopt;
            }
        } else if (arg == "-o") {
            // -o, --password-file, --profile and --account keep their values unchecked; only an
            // empty value was refused above.
            options.outputFile = value;
        } else if (arg == "--password-file") {
            options.passwordFile = value;
        } else if (arg == "--profile") {
            options.profile = value;
        } else if (arg == "--review") {
            if (value != "fail" && value != "skip" && value != "add") {
                error = "--review takes fail, skip or add, not '" + value + "'";
                return std::nullopt;
            }
            // Kept as the word itself; the three choices are checked only here.
            options.review = value;
        } else if (arg == "--date-order") {
            // A false result means the word was refused.
            if (!DateOrderFromOption(value, options.dateOrder)) {
                error =
                    "--date-order takes month-first, day-first or year-first, not '" + value + "'";
                return std::nullopt;
            }
        } else if (arg == "--decimal-mark") {
            if (!DecimalMarkFromOption(value, options.decimalMark)) {
                error = "--decimal-mark takes , or . (comma or point), not '" + value + "'";
                return std::nullopt;
            }
        } else if (arg == "--account") {
            options.statementAccount = value;
        }
    }
    if (options.help || options.version)
        return options;
    if (!command) {
        error = "no command given";
        return std::nullopt;
    }
    // The operands must match the table exactly. The message depends on what is wrong: no file at
    // all, restore's missing version id, import's missing statement file, or a wrong count for a
    // one-file command.
    if (options.files.size() != command->files) {
        if (options.files.empty())
            error = options.command + " needs an account file";
        else if (options.command == "restore")
            error = "restore needs an account file and a version's id (corvane-cli versions "
                    "lists them)";
        else if (command->files == 2)
            error = options.command + " needs an account file and a statement file";
        else
            error = options.command + " takes one account file";
        return std::nullopt;
    }
    // --year and a date range exclude each other; either --from or --to alone is enough to clash.
    if (options.year && (options.from || options.to)) {
        error = "--year and --from or --to: give one or the other";
        return std::nullopt;
    }
    // export is the only command with a required option; register and report run with whatever
    // style CliOptions starts with.
    if (options.command == "export" && !options.exportFormat) {
        error = "export needs --format csv, qif or ledger";
        return std::nullopt;
    }
    return options;
}

// Describes all eight commands of Commands() and their options; the table and this text must be
// changed together.
const char* UsageText() {
    return "Usage: corvane-cli COMMAND ACCOUNT.cor [OPTIONS]\n"
           "\n"
           "Reads a Corvane account without a display. Commands:\n"
           "  register ACCOUNT [--from DATE] [--to DATE] [--sort MODE] [--format text|csv]\n"
           "                   the register as the program shows it: description, debit,\n"
           "                   credit, date, balances (chronological) or comment totals\n"
           "                   (--sort comments), and comments\n"
           "  balance ACCOUNT  the balance, the cleared balance and the counts\n"
           "  export ACCOUNT --format csv|qif|ledger [-o FILE] [--sort MODE]\n"
           "                   every entry as CSV, QIF or a ledger journal (to standard\n"
           "                   output unless -o names a file)\n"
           "  check ACCOUNT    reads the account and names every line it cannot read\n"
           "  report ACCOUNT [--year Y | --from DATE --to DATE] [--by month|year] [--cleared]\n"
           "                   [--format text|csv]\n"
           "                   money out and money in by comment, a column a month (or a\n"
           "                   year), with totals, averages, net and balances; the year of\n"
           "                   today unless a year or range is given\n"
           "  import ACCOUNT STATEMENT [--dry-run] [--profile NAME] [--review fail|skip|add]\n"
           "                   [--date-order month-first|day-first|year-first]\n"
           "                   [--decimal-mark , | .] [--account ID]\n"
           "                   imports a bank statement (OFX/QFX, QIF or CSV) as the\n"
           "                   program's Import Statement does, prints the preview and saves\n"
           "                   the account (not with --dry-run); lines that may or may not\n"
           "                   be in the register already fail the import (exit code 3)\n"
           "                   unless --review skip or --review add says what to do; a file\n"
           "                   whose dates or amounts read two ways is refused until\n"
           "                   --date-order or --decimal-mark says which; an account with\n"
           "                   lines it cannot read is not changed, nor one with other\n"
           "                   names (hard links) unless --split-links\n"
           "  versions ACCOUNT the earlier versions its saves kept, newest first: id, date,\n"
           "                   time, why, entries and balance\n"
           "  restore ACCOUNT ID\n"
           "                   the account becomes version ID; the account as it was is\n"
           "                   kept as a version first (\"before restore\")\n"
           "\n"
           "Options:\n"
           "  --from DATE, --to DATE  only the entries from or up to DATE (YYYY-MM-DD or\n"
           "                          M/D/YYYY); balances still count every entry\n"
           "  --sort MODE             chronological (the default), reverse, check, high, low,\n"
           "                          type or comments\n"
           "  --password-file FILE    the password of a protected account, on FILE's first\n"
           "                          line; without it the password is asked on the terminal\n"
           "  -h, --help              this help;  --version  the version\n"
           "\n"
           "Exit codes: 0 done, 1 error (nothing was changed), 2 wrong command line,\n"
           "3 an import has lines to review and --review fail (the default), 4 an import\n"
           "was saved but statement lines that could not be read were left out.\n";
}

} // namespace corvane
