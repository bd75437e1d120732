/*
 * Carries out the command-line commands on one account file. RunCommand finds the command by name
 * in kCommands and calls it. Most commands read the account through ReadAccount or
 * ReadAccountAndReport, which open the file, decrypt it when needed and parse it in date order;
 * they then write through an Output that Finish flushes and turns into an exit code. Import and
 * restore also take the account lock, save through SaveKeepingVersion so that the replaced file
 * becomes a version, and write the side file of imported lines sealed as the account is.
 * LocateUnreadLines reads an account's bytes again to name the lines its reader left out.
 */
#include "cli/cli_commands.h"

#include "cli/cli_password.h"
#include "cli/output.h"
#include "cli/register_printer.h"
#include "export/account_export.h"
#include "export/export_file.h"
#include "model/account_file.h"
#include "model/account_lock.h"
#include "model/atomic_file.h"
#include "model/encrypted_account.h"
#include "model/file_identity.h"
#include "model/scramble.h"
#include "model/sort.h"
#include "model/text_stream.h"
#include "model/versions.h"
#include "platform/ansi_text.h"
#include "report/report_text.h"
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

// What a command reads from an account file: the entries, the starting balance, the password
// fields the reader fills and, for an encrypted file, its key.
struct Account {
    DLL<Entry> entries;
    Cents startingBalance = 0;
    std::string password;
    int hasPassword = 0;
    std::shared_ptr<const AgeKey> key; // an encrypted account's, for writing it back

    // The seal carries the key when there is one; its second field is true only for an account
    // with a password and no key.
    AccountSeal seal() const { return AccountSeal{key, !key && hasPassword}; }
};

// Says why a file cannot be opened, as the system words it; true when it can be.
bool CanOpen(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer. The descriptor is
    // closed at once, because the call only tests whether the path opens, so that the failure can
    // be reported in the system's own words.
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
    // The test comes first, so a missing or unreadable file is reported before any password is
    // asked for.
    if (!CanOpen(path))
        return false;
    CliPassword password(host, options.passwordFile);
    AccountUnlock unlock{password.unlockPrompt(), nullptr};
    try {
        const bool read =
            ReadAccountChronologically(host, path, account.entries, account.startingBalance,
                                       account.password, account.hasPassword, password.prompt(),
                                       &unlock) == 1;
        // Only a result of 1 counts as read, but the key is moved into the account whatever the
        // result.
        account.key = std::move(unlock.key);
        return read;
    } catch (const std::bad_alloc&) {
        PrintError(path, "there is not enough memory to read this account");
        return false;
    }
}

int Finish(Output& out, const std::string& what) {
    // errno at this point holds the error the flush failed with.
    if (out.flush())
        return ExitDone;
    PrintError(what, FileNameToAnsi(std::strerror(errno)));
    return ExitError;
}

int RegisterCommand(const CliOptions& options, CliHost& host) {
    Account account;
    if (!ReadAccount(options, host, account))
        return ExitError;
    // The reader already gives date order, so only the other sort modes sort the entries again.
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
    // Both totals start from the starting balance. balance takes every entry, cleared takes only
    // cleared ones, and each uncleared entry is counted.
    Cents balance = account.startingBalance, cleared = account.startingBalance;
    std::int32_t uncleared = 0, unknown = 0;
    account.entries.forEach([&](const Entry& e) {
        const Cents effect = EntryEffect(e);
        balance = AddCents(balance, effect);
        if (e.cleared)
            cleared = AddCents(cleared, effect);
        else
            ++uncleared;
        // An entry that is neither debit nor credit is counted as unknown, and its EntryEffect
        // still goes into the totals.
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
    // The target is tested before the account is read, so an export that would be refused never
    // asks for a password; a name ending in ".cor", or one naming the account's own file, is
    // refused.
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
    // An account with a password gets a note that the export is plain text; the export still goes
    // ahead.
    if (account.hasPassword)
        PrintError(path, "note: the export is plain text, not protected by the account's "
                         "password");
    // No target, or "-", writes to standard output.
    if (target.empty() || target == "-") {
        if (WriteAll(STDOUT_FILENO, bytes))
            return ExitDone;
        PrintError("standard output", FileNameToAnsi(std::strerror(errno)));
        return ExitError;
    }
    switch (WriteExportFile(target, bytes)) {
    case ExportWrite::Written:
        break;
    // WriteExportFile can still find, at write time, that the target leads to an account file, and
    // that case is refused here as well.
    case ExportWrite::AccountFile:
        PrintError(target, "leads to an account file; an export is never written over an account");
        return ExitError;
    case ExportWrite::Failed:
        PrintError(target, "could not write the export; nothing was written");
        return ExitError;
    }
    return ExitDone;
}

// Reads the account's bytes and the account in them (in date order), saying on standard error
// why when it cannot; report says what could not be read. False after an error.
bool ReadAccountAndReport(const CliOptions& options, CliHost& host, std::string& bytes,
                          Account& account, AccountReadReport& report, bool printForm = false) {
    const std::string& path = options.files[0];
    host.setSubject(path);
    if (!CanOpen(path))
        return false;
    // The bytes are read whole first. A folder, a device or pipe, or a file far too large each get
    // their own message; any other failure gets the system's.
    switch (ReadRegularFile(path, bytes)) {
    case FileReadResult::Read:
        break;
    case FileReadResult::NotRegular:
        PrintError(path, "not an account file: only ordinary files are read, not folders, "
                         "devices or pipes");
        return false;
    case FileReadResult::TooLarge:
        PrintError(path, "far larger than any account file; not read");
        return false;
    default:
        PrintError(path, FileNameToAnsi(std::strerror(errno)));
        return false;
    }
    CliPassword password(host, options.passwordFile);
    // The form line is printed from the raw bytes before any decrypting, so check names the form
    // even when the password is wrong or the parse fails.
    if (printForm) {
        // Which form the account is in, from its first line, whatever else can be read.
        Output form;
        form.write(CleanUtf8(path) + ": " + AccountFormName(bytes) + "\n");
        if (Finish(form, "standard output") != ExitDone)
            return false;
    }
    if (IsAgeFile(bytes)) {
        AccountUnlock unlock{password.unlockPrompt(), nullptr};
        std::string plain, why;
        const DecryptResult opened = DecryptAccountBytes(bytes, &unlock, plain, why);
        // The encrypted bytes are wiped once decrypting is over, whatever the result.
        WipeText(bytes);
        if (opened == DecryptResult::Failed)
            PrintError(path, why);
        // A result that is neither Opened nor Failed ends the read here without a message of its
        // own.
        if (opened != DecryptResult::Opened)
            return false;
        // From here bytes holds the plain text, so later uses of bytes, such as locating unread
        // lines, read the decrypted account.
        bytes = std::move(plain);
        account.key = std::move(unlock.key);
    }
    int read = 0;
    try {
        read = ParseAccountBytesChronologically(bytes, account.entries, account.startingBalance,
                                                account.password, account.hasPassword,
                                                password.prompt(), &report);
    } catch (const std::bad_alloc&) {
        PrintError(path, "there is not enough memory to read this account");
        return false;
    }
    // 0 means the first line names no account form; a negative result means the password was not
    // given.
    if (read == 0) {
        PrintError(path, "not an account file: its first line is neither \"corvane\" nor "
                         "\"corvanep\"");
        return false;
    }
    // An encrypted account is protected whatever its inner file says: nothing of it may be
    // written in the clear beside it (a version's summary, the list of imported lines).
    if (read > 0 && account.key) {
        // Clearing the inner password and setting hasPassword makes every test of hasPassword
        // treat the account as protected, such as the version summary and the export note.
        account.password.clear();
        account.hasPassword = 1;
    }
    return read > 0; // below: the password was not given; CliPassword said why
}

// Names every line the reader left out, one error line each, as check does.
void PrintUnreadLines(const std::string& path, std::string_view bytes,
                      const AccountReadReport& report) {
    // LocateUnreadLines can name fewer lines than the reader counted, and the rest are reported as
    // one count: 5 counted and 3 located gives "2 more lines cannot be read".
    const std::vector<UnreadLine> unread = LocateUnreadLines(bytes, report.unreadLines);
    for (const UnreadLine& line : unread)
        PrintError(path + ":" + std::to_string(line.number), line.what);
    if (static_cast<int>(unread.size()) < report.unreadLines)
        PrintError(path, std::to_string(report.unreadLines - static_cast<int>(unread.size())) +
                             " more lines cannot be read");
}

int CheckCommand(const CliOptions& options, CliHost& host) {
    const std::string& path = options.files[0];
    std::string bytes;
    Account account;
    AccountReadReport report;
    if (!ReadAccountAndReport(options, host, bytes, account, report, true))
        return ExitError;
    // The unread lines are named before the summary line.
    PrintUnreadLines(path, bytes, report);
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
    // Any unread line makes the exit an error, even when the summary was written.
    return report.unreadLines > 0 ? ExitError : written;
}

// The program's data folder, where remembered CSV profiles live: the launcher's (CORVANE_DATA,
// else ~/Corvane), followed by "/".
std::string DataFolder() {
    // A CORVANE_DATA that is set but empty counts as unset.
    if (const char* data = std::getenv("CORVANE_DATA"); data && *data)
        return std::string(data) + "/";
    const char* home = std::getenv("HOME");
    // Without HOME the folder is "./Corvane/", relative to the working directory.
    return std::string(home && *home ? home : ".") + "/Corvane/";
}

std::string FileTitle(const std::string& path) {
    // The title is the part after the last slash; a path without a slash is its own title, and a
    // path ending in a slash gives an empty one.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The preview as a table: what the import does with each line of the statement.
void PrintPreview(Output& out, const ImportPreviewForm& form) {
    struct Cells {
        std::string date, amount, check, payee, decision, detail;
    };
    std::vector<Cells> rows;
    // The headings form the first row and are measured and padded like the data rows.
    rows.push_back({"Date", "Amount", "Check", "Payee", "Decision", "Detail"});
    for (std::size_t i = 0; i < form.rows().size(); ++i) {
        const ImportRow& row = form.rows()[i];
        // A line without a payee shows its memo in that column.
        rows.push_back({ImportPreviewForm::DateText(row.line.date),
                        ImportPreviewForm::AmountText(row.line.amount), row.line.checkNumber,
                        row.line.payee.empty() ? row.line.memo : row.line.payee,
                        DecisionText(row.decision), form.detailText(i)});
    }
    // The widths of the first five columns are the longest cell in bytes; the detail column comes
    // last and is not padded.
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
            // The amount column is padded on the left so amounts line up on the right, while the
            // other columns are padded after their text: with a width of 8, "12.34" gets three
            // spaces before it.
            if (k == 1)
                line.append(w[k] - cells[k]->size(), ' '); // amounts to the right
            AppendUtf8(line, *cells[k]);
            if (k != 1)
                line.append(w[k] - cells[k]->size(), ' ');
            line += "  ";
        }
        AppendUtf8(line, c.detail);
        // Trailing padding left by empty cells at the end of a line is trimmed.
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
    // Both messages only warn, and they are printed after the file was already written.
    if (!keeping.problem.empty())
        PrintError(path, "warning: " + VersionProblemMessage(FileTitle(path), keeping));
    if (keeping.pruningHeld)
        PrintError(path, "note: " + PruningHeldMessage(FileTitle(path), keeping));
}

// Saves as the program does: the file replaced is kept as a version, as Versions.ini in the
// data folder says; a version that cannot be kept is a warning, never a failed save.
// The account's file in the form it was read in: encrypted, scrambled or plain.
std::string AccountFileOf(const Account& account) {
    // With a key the account is encrypted again; without one, the password fields decide what
    // AccountFileBytes writes.
    return account.key
               ? EncryptedAccountBytes(account.entries, account.startingBalance, *account.key)
               : AccountFileBytes(account.entries, account.startingBalance, account.password,
                                  account.hasPassword);
}

// Saves as the program does: the file replaced is kept as a version, as Versions.ini in the
// data folder says; a version that cannot be kept is a warning, never a failed save.
AtomicSave SaveAccountKeepingVersion(const std::string& path, const Account& account,
                                     VersionReason reason) {
    VersionKeeping keeping;
    keeping.settings = LoadVersionSettings(DataFolder());
    keeping.reason = reason;
    // A protected account gets no summary, so nothing of its content is kept in the clear beside
    // the version.
    if (!account.hasPassword)
        keeping.saved = SummarizeAccount(account.entries, account.startingBalance);
    const AtomicSave save =
        SaveKeepingVersion(path, AccountFileOf(account), FileAttributes{}, keeping);
    // The version messages are printed only when the save wrote the file.
    if (save.written)
        ReportVersions(path, keeping);
    return save;
}

// Reads an account's bytes as the program does; an encrypted one is opened with the password
// asked for, and keeps its key. 1 read, 0 not an account, -1 not opened.
int ParseAnyAccountBytes(std::string bytes, Account& account, CliPassword& password,
                         AccountReadReport* report = nullptr) {
    // bytes is this function's own string, so wiping it after decrypting and after parsing leaves
    // the caller's buffer untouched.
    const bool encrypted = IsAgeFile(bytes);
    if (encrypted) {
        AccountUnlock unlock{password.unlockPrompt(), nullptr};
        std::string plain, why;
        const DecryptResult opened = DecryptAccountBytes(bytes, &unlock, plain, why);
        WipeText(bytes);
        // Any result other than Opened gives -1, with no message of its own.
        if (opened != DecryptResult::Opened)
            return -1;
        bytes = std::move(plain);
        account.key = std::move(unlock.key);
    }
    const int read =
        ParseAccountBytes(bytes, account.entries, account.startingBalance, account.password,
                          account.hasPassword, password.prompt(), report);
    WipeText(bytes);
    // As in ReadAccountAndReport, a decrypted account is marked protected and its inner password
    // is cleared.
    if (read == 1 && encrypted) {
        account.password.clear();
        account.hasPassword = 1;
    }
    return read;
}

int ImportCommand(const CliOptions& options, CliHost& host) {
    const std::string& path = options.files[0];
    const std::string& statementPath = options.files[1];
    host.setSubject(path);
    // CanOpen runs before the lock, so a path that cannot be opened is reported first.
    if (!CanOpen(path))
        return ExitError;
    // The same lock as the program's: an account that a running copy has open is left alone.
    AccountLock lock;
    // A dry run writes nothing and takes no lock. lock is declared outside this block, so a lock
    // that was taken lasts to the end of the command, across the save.
    if (!options.dryRun) {
        LockHolder holder;
        if (lock.acquire(path, &holder) == AccountLock::Result::HeldByOther) {
            PrintError(path, FileNameToAnsi(FileTitle(path)) +
                                 " is in use by another copy of Corvane (" +
                                 DescribeHolder(holder) + ").  Nothing was imported.");
            return ExitError;
        }
    }
    // The file's identity is taken before reading, so the save can be refused if anything changed
    // the file in the meantime.
    const FileIdentity before = TakeFileIdentity(path);
    Account account;
    std::string bytes;
    AccountReadReport report;
    if (!ReadAccountAndReport(options, host, bytes, account, report))
        return ExitError;
    // Saved, the account would lose the lines that could not be read: it is mended first.
    if (report.unreadLines > 0 && !options.dryRun) {
        PrintUnreadLines(path, bytes, report);
        PrintError(path, std::to_string(report.unreadLines) +
                             (report.unreadLines == 1 ? " line" : " lines") +
                             " of the account cannot be read, and saving would leave " +
                             (report.unreadLines == 1 ? "it" : "them") +
                             " out: nothing was imported");
        return ExitError;
    }
    // Saving gives this name a new file: the account's other names would keep the old one.
    struct stat info {};
    // A dry run or --split-links skips this test, and so does a failing stat.
    if (!options.dryRun && !options.splitLinks && ::stat(path.c_str(), &info) == 0 &&
        info.st_nlink > 1) {
        PrintError(path, "has " + std::to_string(info.st_nlink) +
                             " names (hard links); saving would give this name a file of its own "
                             "while the others keep the old version: nothing was imported "
                             "(--split-links imports all the same)");
        return ExitError;
    }
    // The side file lists the statement lines imported before; it is opened with the account's
    // seal, and its problems are only warnings.
    SideFileRead side = ReadSideFile(path, account.seal());
    if (side.newer)
        PrintError(path + std::string(kSideFileSuffix),
                   "warning: the list of lines imported before was written by a newer version of "
                   "Corvane; lines imported before may be offered again, and when the account is "
                   "written that list is kept, renamed to " +
                       FileTitle(path) + std::string(kSideFileSuffix) + ".newer");
    else if (!side.problem.empty())
        PrintError(path + std::string(kSideFileSuffix),
                   "warning: the list of lines imported before could not be read (" + side.problem +
                       "); lines imported before may be offered again");

    StatementLoadOptions load;
    load.profileName = options.profile;
    load.dateOrder = options.dateOrder;
    load.decimalMark = options.decimalMark;
    load.account = options.statementAccount;
    // The profile, date order, decimal mark and statement account come from the options, and
    // remembered profiles come from the data folder.
    StatementLoadResult statement = LoadStatementWithoutAsking(statementPath, DataFolder(), load);
    if (!statement.error.empty() || statement.statement.accounts.empty()) {
        PrintError(statementPath,
                   statement.error.empty() ? "no account in this statement" : statement.error);
        return ExitError;
    }
    if (!statement.warning.empty())
        PrintError(statementPath, "warning: " + statement.warning);
    // Only the statement's first account is imported.
    ImportPreviewForm form(host, statement.statement.accounts.front(), statement.statement.format,
                           account.entries, account.startingBalance, side.side);
    form.setShowAlreadyImported(true);
    // The review count is taken once, before any row is changed to an addition.
    const int toReview = form.counts().review;
    if (toReview > 0 && options.review == "add") {
        for (std::size_t i = 0; i < form.rows().size(); ++i)
            if (form.rows()[i].decision == ImportDecision::Review)
                form.chooseAdd(i);
    }
    Output out;
    PrintPreview(out, form);
    // The preview is flushed before the review test, so a command that fails on review still shows
    // what it would do; a failed flush ends with its own error.
    if (!out.flush())
        return Finish(out, "standard output");
    if (toReview > 0 && options.review == "fail") {
        PrintError(statementPath, std::to_string(toReview) +
                                      (toReview == 1 ? " line needs" : " lines need") +
                                      " review: nothing was imported (--review skip leaves "
                                      "them out, --review add adds them)");
        return ExitNeedsReview;
    }
    // ok() accepts the preview, and changes() then holds the matched positions, the entries to add
    // and the statement data to remember.
    form.ok();
    const ImportChanges& changes = form.changes();
    // Statement lines that could not be read are left out; the exit code says so.
    const auto finished = [&] {
        const int leftOut = form.counts().error;
        if (leftOut == 0)
            return static_cast<int>(ExitDone);
        PrintError(statementPath, std::to_string(leftOut) + (leftOut == 1 ? " line" : " lines") +
                                      " of the statement could not be read and " +
                                      (leftOut == 1 ? "is" : "are") + " left out");
        return static_cast<int>(ExitLinesLeftOut);
    };
    // A dry run, or an import with nothing to change, ends here without saving.
    if (options.dryRun || changes.empty())
        return finished();

    // As the program applies an accepted preview: matched entries become cleared, the new
    // ones are added, and the lines and the statement balance are remembered.
    std::size_t next = 0;
    std::int32_t position = 0;
    account.entries.forEachMutable([&](Entry& e) {
        ++position;
        // One cursor walks changes.matched alongside the 1-based positions, so every match is
        // marked only when matched is in ascending position order.
        if (next < changes.matched.size() && changes.matched[next] == position) {
            ++next;
            e.cleared = 1;
        }
    });
    for (const Entry& e : changes.added) {
        Entry added = e;
        // New entries are appended unselected at the end, and the chronological sort below moves
        // them into place.
        added.selected = 0;
        account.entries.Insert(account.entries.count(), added);
    }
    RememberImport(side.side, changes);
    if (changes.lastStatement)
        side.side.lastStatement = changes.lastStatement;
    // Sorting after the appends saves the file in date order, the order the reader gives.
    SortTheEntries(account.entries, SortChronological);

    // Saved only over the file as it was read.
    if (!(TakeFileIdentity(path) == before)) {
        PrintError(path, "was changed by another program while the statement was imported; "
                         "nothing was imported");
        return ExitError;
    }
    const AtomicSave save = SaveAccountKeepingVersion(path, account, VersionReason::BeforeImport);
    if (!save.written) {
        PrintError(path, "Could not write file " + FileNameToAnsi(FileTitle(path)) +
                             "; nothing was imported");
        return ExitError;
    }
    // The save can succeed while the owner or group cannot be kept; the message shows both the
    // owner it got and the one it had.
    if (!save.ownerKept)
        PrintError(path, "warning: the account was saved, but only the system's administrator "
                         "can keep its owner or group: it now belongs to user " +
                             std::to_string(save.uid) + ", group " + std::to_string(save.gid) +
                             " (it belonged to user " + std::to_string(save.wanted.uid) +
                             ", group " + std::to_string(save.wanted.gid) + ")");
    // The side file is written only after the account is saved, so a failure here leaves a saved
    // account and a warning.
    if (!WriteSideFile(path, side.side, account.seal()))
        PrintError(path + std::string(kSideFileSuffix),
                   "warning: the account was saved, but the list of statement lines imported "
                   "into it could not be written; the next import may offer those lines again "
                   "and matches them against the register");
    return finished();
}

int ReportCommand(const CliOptions& options, CliHost& host) {
    // Without --year the report covers the current year.
    ReportChoices choices = YearChoices(options.year ? *options.year : host.today().year);
    // One end of a range alone: the other is its year's end.
    if (options.from || options.to) {
        // With one end alone, --from runs to December 31 of its own year, and --to starts on
        // January 1 of its own year.
        choices.from = options.from ? *options.from : Date{options.to->year, 1, 1};
        choices.to = options.to ? *options.to : Date{options.from->year, 12, 31};
    }
    choices.by = options.byYear ? ReportPeriod::Year : ReportPeriod::Month;
    choices.clearedOnly = options.clearedOnly;
    // The choices are checked before the account is read, so a bad range is a usage error with no
    // password prompt.
    if (const std::string problem = ChoicesProblem(choices); !problem.empty()) {
        PrintError("", problem);
        return ExitUsage;
    }
    Account account;
    if (!ReadAccount(options, host, account))
        return ExitError;
    const ByCommentReport report(account.entries, account.startingBalance, choices);
    Output out;
    if (options.style == OutputStyle::Csv)
        out.write(ByCommentCsv(report));
    else
        out.write(TableText(ByCommentTable(report, FileNameToAnsi(FileTitle(options.files[0])))));
    return Finish(out, "standard output");
}

// One line per version, newest first: id, date, time, why, entries and balance. A protected
// account's versions keep nothing in the clear beside them: they are read with its password.
int VersionsCommand(const CliOptions& options, CliHost& host) {
    const std::string& path = options.files[0];
    host.setSubject(path);
    const std::string folder = VersionsFolder(path, LoadVersionSettings(DataFolder()));
    const std::vector<VersionRecord> versions = ListVersions(folder);
    // The password is asked for lazily, and at most once: only when a version without a summary
    // has to be read.
    std::optional<CliPassword> password;
    Output out;
    for (const VersionRecord& v : versions) {
        // "?" remains when a version cannot be read or opened.
        std::string entries = "?", balance = "?";
        if (v.summary) {
            entries = std::to_string(v.summary->entries);
            balance = FormatMoney(v.summary->balance);
        } else if (v.readsAsAccount) {
            const std::optional<std::string> bytes = ReadVersion(folder, v.id);
            Account account;
            if (!password)
                password.emplace(host, options.passwordFile);
            if (bytes && ParseAnyAccountBytes(*bytes, account, *password) == 1) {
                const VersionSummary s = SummarizeAccount(account.entries, account.startingBalance);
                entries = std::to_string(s.entries);
                balance = FormatMoney(s.balance);
            }
        } else {
            entries = "not-an-account";
        }
        char when[32];
        // The timestamp comes from the fields of the version's name.
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", v.name.year, v.name.month,
                      v.name.day, v.name.hour, v.name.minute, v.name.second);
        // The word "entry" is used only when the count reads "1".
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
    // The id's form is checked before the lock is taken.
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
    // A version counts as whole only when it parses and every line is readable; a password that
    // was not given also refuses it.
    if (ParseAnyAccountBytes(*bytes, version, password, &report) != 1 || report.unreadLines > 0) {
        PrintError(folder + "/" + id, "is not a whole account (or its password was not given); "
                                      "nothing was restored");
        return ExitError;
    }
    VersionKeeping keeping;
    keeping.settings = settings;
    keeping.reason = VersionReason::BeforeRestore;
    if (!version.hasPassword)
        keeping.saved = SummarizeAccount(version.entries, version.startingBalance);
    // The version's own bytes are written as they are, not written anew, so the account takes the
    // form the version has; the file replaced is kept as a "before restore" version.
    if (!SaveKeepingVersion(path, *bytes, FileAttributes{}, keeping).written) {
        PrintError(path, "Could not write file " + FileNameToAnsi(FileTitle(path)) +
                             "; nothing was restored");
        return ExitError;
    }
    ReportVersions(path, keeping);
    // The version's list is protected as the version is.
    const std::optional<std::string> side = ReadVersion(folder, id, true);
    AccountSideFile restored;
    std::string opened, problem;
    // When the version's list is missing or cannot be opened with the version's seal, restored
    // stays empty and that empty list is written.
    if (side && version.seal().open(*side, opened, problem))
        restored = ParseSideFile(opened).side;
    if (!WriteSideFile(path, restored, version.seal()))
        PrintError(path + std::string(kSideFileSuffix),
                   "warning: the account was restored, but its list of imported statement lines "
                   "could not be written");
    return ExitDone;
}

struct CommandRow {
    const char* name;
    int (*run)(const CliOptions&, CliHost&);
};

// Command names are compared exactly, in this order.
constexpr CommandRow kCommands[] = {
    {"register", RegisterCommand}, {"balance", BalanceCommand}, {"export", ExportCommand},
    {"check", CheckCommand},       {"import", ImportCommand},   {"report", ReportCommand},
    {"versions", VersionsCommand}, {"restore", RestoreCommand},
};

} // namespace

namespace {

bool AllDigitsText(std::string_view text) {
    // Empty text is not all digits.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool WholeNumberText(std::string_view text) {
    // One leading sign is allowed, but a sign on its own is not a number.
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    return AllDigitsText(text);
}

} // namespace

std::vector<UnreadLine> LocateUnreadLines(std::string_view bytes, int expected) {
    std::vector<UnreadLine> found;
    // When no unread lines are expected, nothing is located.
    if (expected <= 0)
        return found;
    TextReader in = TextReader::Over(bytes, 0, true);
    const std::string word = in.readWord(kAccountLineKeep);
    in.skipChar();
    // The first word names the form: "corvanep" is protected, with a password line before the
    // balance line; any other word is read as plain.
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
        // at is taken before the read, so it is the number of the line about to be read.
        const int at = lineNumber();
        if (!in.readLine(line, kAccountLineKeep, &terminated))
            break;
        last = at;
        lastTerminated = terminated;
        // A plain file's line without a line end is not tested here; it is named after the loop
        // when it is the last line.
        if (!protectedFile && terminated) {
            // The reader's own tests: a balance that is not a whole number, an amount that is
            // not all digits (a last line without its line end is named below).
            if (index == 0 ? !line.empty() && !WholeNumberText(line)
                           : !line.empty() && !AllDigitsText(ParseEntryLine(line).amount.view()))
                found.push_back({at, index == 0 ? "the starting balance line is damaged"
                                                : "this entry line's amount is not a number; "
                                                  "the line is left out"});
            continue;
        }
        // Plain lines without a line end, and empty lines after the first line of a protected
        // file, are skipped.
        if (!protectedFile || (index > 0 && line.empty()))
            continue;
        if (index == 0) {
            // An older build could split a password line; the reader may mend it.
            passwordDamaged = !UnscrambleWholeLine(line, unscrambled);
            passwordLine = at;
            continue;
        }
        // One trailing space is dropped from a protected entry line before unscrambling; the
        // password and balance lines keep theirs.
        if (index > 1 && line.back() == ' ')
            line.remove_suffix(1);
        if (!UnscrambleWholeLine(line, unscrambled))
            found.push_back({at, index == 1 ? "the starting balance line is damaged"
                                            : "this entry line is damaged and is left out"});
    }
    // last is above 0 only when some line after the header was read.
    if (!protectedFile && !lastTerminated && last > 0)
        found.push_back({last, "the last line is cut short (it has no line end) and is left out"});
    // The damaged password line is named first, and only when fewer lines were found than the
    // reader counted, since the reader may have mended it.
    if (passwordDamaged && static_cast<int>(found.size()) < expected)
        found.insert(found.begin(), {passwordLine, "the password line is damaged"});
    return found;
}

int RunCommand(const CliOptions& options, CliHost& host) {
    // The search is linear by exact name, and an unknown command gives ExitUsage.
    for (const CommandRow& row : kCommands)
        if (options.command == row.name)
            return row.run(options, host);
    PrintError("", "unknown command '" + options.command + "'");
    return ExitUsage;
}

} // namespace corvane
