#include "cli/cli_commands.h"

#include "cli/cli_password.h"
#include "cli/output.h"
#include "cli/register_printer.h"
#include "export/account_export.h"
#include "export/export_file.h"
#include "model/account_file.h"
#include "model/account_lock.h"
#include "model/atomic_file.h"
#include "model/file_identity.h"
#include "model/scramble.h"
#include "model/sort.h"
#include "model/text_stream.h"
#include "model/versions.h"
#include "platform/ansi_text.h"
#include "statement/account_side_file.h"
#include "statement/import_preview_form.h"
#include "statement/statement_load.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

struct Account {
    DLL<Entry> entries;
    Cents startingBalance = 0;
    std::string password;
    int hasPassword = 0;
};

// Says why a file cannot be opened, as the system words it; true when it can be.
bool CanOpen(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        PrintError(path, FileNameToAnsi(std::strerror(errno)));
        return false;
    }
    ::close(fd);
    return true;
}

// Reads the account the way the program opens it, in date order. The reader's own messages
// (not an account, a folder or a device, lines left out) go to standard error.
bool ReadAccount(const CliOptions& options, CliHost& host, Account& account) {
    const std::string& path = options.files[0];
    host.setSubject(path);
    if (!CanOpen(path))
        return false;
    CliPassword password(host, options.passwordFile);
    try {
        return ReadAccountChronologically(host, path, account.entries, account.startingBalance,
                                          account.password, account.hasPassword,
                                          password.prompt()) == 1;
    } catch (const std::bad_alloc&) {
        PrintError(path, "there is not enough memory to read this account");
        return false;
    }
}

int Finish(Output& out, const std::string& what) {
    if (out.flush())
        return ExitDone;
    PrintError(what, FileNameToAnsi(std::strerror(errno)));
    return ExitError;
}

int RegisterCommand(const CliOptions& options, CliHost& host) {
    Account account;
    if (!ReadAccount(options, host, account))
        return ExitError;
    if (options.sortMode != SortChronological)
        SortTheEntries(account.entries, options.sortMode);
    Output out;
    PrintRegister(out, account.entries, account.startingBalance,
                  RegisterRequest{options.sortMode, options.from, options.to, options.style});
    return Finish(out, "standard output");
}

int BalanceCommand(const CliOptions& options, CliHost& host) {
    Account account;
    if (!ReadAccount(options, host, account))
        return ExitError;
    Cents balance = account.startingBalance, cleared = account.startingBalance;
    std::int32_t uncleared = 0, unknown = 0;
    account.entries.forEach([&](const Entry& e) {
        const Cents effect = EntryEffect(e);
        balance = AddCents(balance, effect);
        if (e.cleared)
            cleared = AddCents(cleared, effect);
        else
            ++uncleared;
        if (!IsDebitType(e.type) && !IsCreditType(e.type))
            ++unknown;
    });
    Output out;
    out.write("Balance: " + FormatMoney(balance) + "\n");
    out.write("Cleared balance: " + FormatMoney(cleared) + "\n");
    out.write("Starting balance: " + FormatMoney(account.startingBalance) + "\n");
    out.write("Transactions: " + std::to_string(account.entries.count()) + "\n");
    out.write("Uncleared: " + std::to_string(uncleared) + "\n");
    out.write("Unknown type: " + std::to_string(unknown) + "\n");
    return Finish(out, "standard output");
}

int ExportCommand(const CliOptions& options, CliHost& host) {
    const std::string& path = options.files[0];
    const std::string& target = options.outputFile;
    // An export never takes the place of an account.
    if (!target.empty() &&
        ((target.size() >= 4 && target.compare(target.size() - 4, 4, ".cor") == 0) ||
         SameAccountFile(target, path))) {
        PrintError(target, "is an account file; an export is never written over an account");
        return ExitError;
    }
    Account account;
    if (!ReadAccount(options, host, account))
        return ExitError;
    if (options.sortMode != SortChronological)
        SortTheEntries(account.entries, options.sortMode);
    const Date today = host.today();
    const ExportText text = ExportTextOf(
        *options.exportFormat, ExportSource{account.entries, account.startingBalance, path,
                                            Date{today.year, today.month, today.day}});
    const std::string_view bytes = text.view();
    if (target.empty() || target == "-") {
        if (WriteAll(STDOUT_FILENO, bytes))
            return ExitDone;
        PrintError("standard output", FileNameToAnsi(std::strerror(errno)));
        return ExitError;
    }
    if (!WriteExportFile(target, bytes)) {
        PrintError(target, "could not write the export; nothing was written");
        return ExitError;
    }
    return ExitDone;
}

int CheckCommand(const CliOptions& options, CliHost& host) {
    const std::string& path = options.files[0];
    host.setSubject(path);
    if (!CanOpen(path))
        return ExitError;
    std::string bytes;
    switch (ReadRegularFile(path, bytes)) {
    case FileReadResult::Read:
        break;
    case FileReadResult::NotRegular:
        PrintError(path, "not an account file: only ordinary files are read, not folders, "
                         "devices or pipes");
        return ExitError;
    case FileReadResult::TooLarge:
        PrintError(path, "far larger than any account file; not read");
        return ExitError;
    default:
        PrintError(path, FileNameToAnsi(std::strerror(errno)));
        return ExitError;
    }
    Account account;
    AccountReadReport report;
    CliPassword password(host, options.passwordFile);
    const int read =
        ParseAccountBytes(bytes, account.entries, account.startingBalance, account.password,
                          account.hasPassword, password.prompt(), &report);
    if (read == 0) {
        PrintError(path, "not an account file: its first line is neither \"corvane\" nor "
                         "\"corvanep\"");
        return ExitError;
    }
    if (read < 0)
        return ExitError; // the password was not given; CliPassword said why
    const std::vector<UnreadLine> unread = LocateUnreadLines(bytes, report.unreadLines);
    for (const UnreadLine& line : unread)
        PrintError(path + ":" + std::to_string(line.number), line.what);
    if (static_cast<int>(unread.size()) < report.unreadLines)
        PrintError(path, std::to_string(report.unreadLines - static_cast<int>(unread.size())) +
                             " more lines cannot be read");
    Output out;
    std::string summary = CleanUtf8(path) + ": " + std::to_string(account.entries.count()) +
                          (account.entries.count() == 1 ? " entry" : " entries") + " read";
    if (report.unreadLines == 0)
        summary += ", every line readable\n";
    else
        summary += ", " + std::to_string(report.unreadLines) +
                   (report.unreadLines == 1 ? " line" : " lines") + " cannot be read\n";
    out.write(summary);
    const int written = Finish(out, "standard output");
    return report.unreadLines > 0 ? ExitError : written;
}

// The program's data folder, where remembered CSV profiles live: the launcher's (CORVANE_DATA,
// else ~/Corvane), followed by "/".
std::string DataFolder() {
    if (const char* data = std::getenv("CORVANE_DATA"); data && *data)
        return std::string(data) + "/";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Corvane/";
}

std::string FileTitle(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The preview as a table: what the import does with each line of the statement.
void PrintPreview(Output& out, const ImportPreviewForm& form) {
    struct Cells {
        std::string date, amount, check, payee, decision, detail;
    };
    std::vector<Cells> rows;
    rows.push_back({"Date", "Amount", "Check", "Payee", "Decision", "Detail"});
    for (std::size_t i = 0; i < form.rows().size(); ++i) {
        const ImportRow& row = form.rows()[i];
        rows.push_back({ImportPreviewForm::DateText(row.line.date),
                        ImportPreviewForm::AmountText(row.line.amount), row.line.checkNumber,
                        row.line.payee.empty() ? row.line.memo : row.line.payee,
                        DecisionText(row.decision), form.detailText(i)});
    }
    std::size_t w[5] = {};
    for (const Cells& c : rows) {
        const std::string* cells[5] = {&c.date, &c.amount, &c.check, &c.payee, &c.decision};
        for (int k = 0; k < 5; ++k)
            w[k] = std::max(w[k], cells[k]->size());
    }
    for (const Cells& c : rows) {
        std::string line;
        const std::string* cells[5] = {&c.date, &c.amount, &c.check, &c.payee, &c.decision};
        for (int k = 0; k < 5; ++k) {
            if (k == 1)
                line.append(w[k] - cells[k]->size(), ' '); // amounts to the right
            AppendUtf8(line, *cells[k]);
            if (k != 1)
                line.append(w[k] - cells[k]->size(), ' ');
            line += "  ";
        }
        AppendUtf8(line, c.detail);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out.write(line + "\n");
    }
    const ImportCounts n = form.counts();
    out.write("Add " + std::to_string(n.add) + ", match " + std::to_string(n.match) + ", review " +
              std::to_string(n.review) + ", skip " + std::to_string(n.skip) +
              ", already imported " + std::to_string(n.alreadyImported) + ", errors " +
              std::to_string(n.error) + "\n");
    out.write(Utf8Of(form.balanceText()) + "\n");
}

// A save's warnings about versions, on standard error.
void ReportVersions(const std::string& path, const VersionKeeping& keeping) {
    if (!keeping.problem.empty())
        PrintError(path, "warning: " + VersionProblemMessage(FileTitle(path), keeping));
    if (keeping.pruningHeld)
        PrintError(path, "note: " + PruningHeldMessage(FileTitle(path), keeping));
}

// Saves as the program does: the file replaced is kept as a version, as Versions.ini in the
// data folder says; a version that cannot be kept is a warning, never a failed save.
bool SaveAccountKeepingVersion(const std::string& path, const Account& account,
                               VersionReason reason) {
    const std::string bytes = AccountFileBytes(account.entries, account.startingBalance,
                                               account.password, account.hasPassword);
    VersionKeeping keeping;
    keeping.settings = LoadVersionSettings(DataFolder());
    keeping.reason = reason;
    if (!account.hasPassword)
        keeping.saved = SummarizeAccount(account.entries, account.startingBalance);
    if (!SaveKeepingVersion(path, bytes, FileAttributes{}, keeping).written)
        return false;
    ReportVersions(path, keeping);
    return true;
}

int ImportCommand(const CliOptions& options, CliHost& host) {
    const std::string& path = options.files[0];
    const std::string& statementPath = options.files[1];
    host.setSubject(path);
    if (!CanOpen(path))
        return ExitError;
    // The same lock as the program's: an account that a running copy has open is left alone.
    AccountLock lock;
    if (!options.dryRun) {
        LockHolder holder;
        if (lock.acquire(path, &holder) == AccountLock::Result::HeldByOther) {
            PrintError(path, FileNameToAnsi(FileTitle(path)) +
                                 " is in use by another copy of Corvane (" +
                                 DescribeHolder(holder) + ").  Nothing was imported.");
            return ExitError;
        }
    }
    const FileIdentity before = TakeFileIdentity(path);
    Account account;
    if (!ReadAccount(options, host, account))
        return ExitError;
    SideFileRead side = ReadSideFile(path);
    if (!side.problem.empty())
        PrintError(path + std::string(kSideFileSuffix),
                   "warning: the list of lines imported before could not be read (" + side.problem +
                       "); lines imported before may be offered again");

    StatementLoadOptions load;
    load.profileName = options.profile;
    load.dateOrder = options.dateOrder;
    load.account = options.statementAccount;
    StatementLoadResult statement = LoadStatementWithoutAsking(statementPath, DataFolder(), load);
    if (!statement.error.empty() || statement.statement.accounts.empty()) {
        PrintError(statementPath,
                   statement.error.empty() ? "no account in this statement" : statement.error);
        return ExitError;
    }
    ImportPreviewForm form(host, statement.statement.accounts.front(), statement.statement.format,
                           account.entries, account.startingBalance, side.side);
    form.setShowAlreadyImported(true);
    const int toReview = form.counts().review;
    if (toReview > 0 && options.review == "add") {
        for (std::size_t i = 0; i < form.rows().size(); ++i)
            if (form.rows()[i].decision == ImportDecision::Review)
                form.chooseAdd(i);
    }
    Output out;
    PrintPreview(out, form);
    if (!out.flush())
        return Finish(out, "standard output");
    if (toReview > 0 && options.review == "fail") {
        PrintError(statementPath, std::to_string(toReview) +
                                      (toReview == 1 ? " line needs" : " lines need") +
                                      " review: nothing was imported (--review skip leaves "
                                      "them out, --review add adds them)");
        return ExitNeedsReview;
    }
    form.ok();
    const ImportChanges& changes = form.changes();
    if (options.dryRun || changes.empty())
        return ExitDone;

    // As the program applies an accepted preview: matched entries become cleared, the new
    // ones are added, and the lines and the statement balance are remembered.
    std::size_t next = 0;
    std::int32_t position = 0;
    account.entries.forEachMutable([&](Entry& e) {
        ++position;
        if (next < changes.matched.size() && changes.matched[next] == position) {
            ++next;
            e.cleared = 1;
        }
    });
    for (const Entry& e : changes.added) {
        Entry added = e;
        added.selected = 0;
        account.entries.Insert(account.entries.count(), added);
    }
    for (const std::string& key : changes.keys)
        side.side.importedKeys.insert(key);
    if (changes.lastStatement)
        side.side.lastStatement = changes.lastStatement;
    SortTheEntries(account.entries, SortChronological);

    // Saved only over the file as it was read.
    if (!(TakeFileIdentity(path) == before)) {
        PrintError(path, "was changed by another program while the statement was imported; "
                         "nothing was imported");
        return ExitError;
    }
    if (!SaveAccountKeepingVersion(path, account, VersionReason::BeforeImport)) {
        PrintError(path, "Could not write file " + FileNameToAnsi(FileTitle(path)) +
                             "; nothing was imported");
        return ExitError;
    }
    if (!WriteSideFile(path, side.side))
        PrintError(path + std::string(kSideFileSuffix),
                   "warning: the account was saved, but the list of statement lines imported "
                   "into it could not be written; the next import may offer those lines again "
                   "and matches them against the register");
    return ExitDone;
}

// One line per version, newest first: id, date, time, why, entries and balance. A protected
// account's versions keep nothing in the clear beside them: they are read with its password.
int VersionsCommand(const CliOptions& options, CliHost& host) {
    const std::string& path = options.files[0];
    host.setSubject(path);
    const std::string folder = VersionsFolder(path, LoadVersionSettings(DataFolder()));
    const std::vector<VersionRecord> versions = ListVersions(folder);
    std::optional<CliPassword> password;
    Output out;
    for (const VersionRecord& v : versions) {
        std::string entries = "?", balance = "?";
        if (v.summary) {
            entries = std::to_string(v.summary->entries);
            balance = FormatMoney(v.summary->balance);
        } else if (v.readsAsAccount) {
            const std::optional<std::string> bytes = ReadVersion(folder, v.id);
            Account account;
            if (!password)
                password.emplace(host, options.passwordFile);
            if (bytes &&
                ParseAccountBytes(*bytes, account.entries, account.startingBalance,
                                  account.password, account.hasPassword, password->prompt()) == 1) {
                const VersionSummary s = SummarizeAccount(account.entries, account.startingBalance);
                entries = std::to_string(s.entries);
                balance = FormatMoney(s.balance);
            }
        } else {
            entries = "not-an-account";
        }
        char when[32];
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", v.name.year, v.name.month,
                      v.name.day, v.name.hour, v.name.minute, v.name.second);
        out.write(v.id + "  " + when + "  " + std::string(ReasonText(v.name.reason)) + "  " +
                  entries + (entries == "1" ? " entry  " : " entries  ") + balance +
                  (v.pinned ? "  pinned" : "") + "\n");
    }
    if (versions.empty())
        PrintError(path, "no versions kept yet (they go to " + FileNameToAnsi(folder) + ")");
    return Finish(out, "standard output");
}

// The account becomes version ID, with the list of imported lines it had; what it was is kept
// as a version "before restore" by the same save.
int RestoreCommand(const CliOptions& options, CliHost& host) {
    const std::string& path = options.files[0];
    const std::string& id = options.files[1];
    host.setSubject(path);
    if (!CanOpen(path))
        return ExitError;
    if (!ParseVersionName(id)) {
        PrintError(id, "is not the id of a version (corvane-cli versions lists them)");
        return ExitError;
    }
    AccountLock lock;
    LockHolder holder;
    if (lock.acquire(path, &holder) == AccountLock::Result::HeldByOther) {
        PrintError(path, FileNameToAnsi(FileTitle(path)) +
                             " is in use by another copy of Corvane (" + DescribeHolder(holder) +
                             ").  Nothing was restored.");
        return ExitError;
    }
    const VersionSettings settings = LoadVersionSettings(DataFolder());
    const std::string folder = VersionsFolder(path, settings);
    const std::optional<std::string> bytes = ReadVersion(folder, id);
    if (!bytes) {
        PrintError(folder + "/" + id, "no such version, or it cannot be read");
        return ExitError;
    }
    // Only a version that reads whole as an account takes the account's place.
    Account version;
    CliPassword password(host, options.passwordFile);
    AccountReadReport report;
    if (ParseAccountBytes(*bytes, version.entries, version.startingBalance, version.password,
                          version.hasPassword, password.prompt(), &report) != 1 ||
        report.unreadLines > 0) {
        PrintError(folder + "/" + id, "is not a whole account (or its password was not given); "
                                      "nothing was restored");
        return ExitError;
    }
    VersionKeeping keeping;
    keeping.settings = settings;
    keeping.reason = VersionReason::BeforeRestore;
    if (!version.hasPassword)
        keeping.saved = SummarizeAccount(version.entries, version.startingBalance);
    if (!SaveKeepingVersion(path, *bytes, FileAttributes{}, keeping).written) {
        PrintError(path, "Could not write file " + FileNameToAnsi(FileTitle(path)) +
                             "; nothing was restored");
        return ExitError;
    }
    ReportVersions(path, keeping);
    const std::optional<std::string> side = ReadVersion(folder, id, true);
    if (!WriteSideFile(path, side ? ParseSideFile(*side).side : AccountSideFile{}))
        PrintError(path + std::string(kSideFileSuffix),
                   "warning: the account was restored, but its list of imported statement lines "
                   "could not be written");
    return ExitDone;
}

struct CommandRow {
    const char* name;
    int (*run)(const CliOptions&, CliHost&);
};

constexpr CommandRow kCommands[] = {
    {"register", RegisterCommand}, {"balance", BalanceCommand}, {"export", ExportCommand},
    {"check", CheckCommand},       {"import", ImportCommand},   {"versions", VersionsCommand},
    {"restore", RestoreCommand},
};

} // namespace

std::vector<UnreadLine> LocateUnreadLines(std::string_view bytes, int expected) {
    std::vector<UnreadLine> found;
    if (expected <= 0)
        return found;
    TextReader in = TextReader::Over(bytes, 0, true);
    const std::string word = in.readWord(kAccountLineKeep);
    in.skipChar();
    const bool protectedFile = word == "corvanep";
    // Line numbers count the line feeds before each line's first byte.
    std::size_t counted = 0;
    int number = 1;
    auto lineNumber = [&] {
        const std::string_view rest = in.rawRest();
        const auto at = static_cast<std::size_t>(rest.data() - bytes.data());
        for (; counted < at && counted < bytes.size(); ++counted)
            if (bytes[counted] == '\n')
                ++number;
        return number;
    };
    std::string_view line;
    std::string unscrambled;
    bool terminated = false;
    int last = 0;
    bool lastTerminated = true;
    bool passwordDamaged = false;
    int passwordLine = 0;
    for (int index = 0;; ++index) {
        const int at = lineNumber();
        if (!in.readLine(line, kAccountLineKeep, &terminated))
            break;
        last = at;
        lastTerminated = terminated;
        if (!protectedFile || (index > 0 && line.empty()))
            continue;
        if (index == 0) {
            // An older build could split a password line; the reader may mend it.
            passwordDamaged = !UnscrambleWholeLine(line, unscrambled);
            passwordLine = at;
            continue;
        }
        if (index > 1 && line.back() == ' ')
            line.remove_suffix(1);
        if (!UnscrambleWholeLine(line, unscrambled))
            found.push_back({at, index == 1 ? "the starting balance line is damaged"
                                            : "this entry line is damaged and is left out"});
    }
    if (!protectedFile && !lastTerminated && last > 0)
        found.push_back({last, "the last line is cut short (it has no line end) and is left out"});
    if (passwordDamaged && static_cast<int>(found.size()) < expected)
        found.insert(found.begin(), {passwordLine, "the password line is damaged"});
    return found;
}

int RunCommand(const CliOptions& options, CliHost& host) {
    for (const CommandRow& row : kCommands)
        if (options.command == row.name)
            return row.run(options, host);
    PrintError("", "unknown command '" + options.command + "'");
    return ExitUsage;
}

} // namespace corvane
