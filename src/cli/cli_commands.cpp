#include "cli/cli_commands.h"

#include "cli/cli_password.h"
#include "cli/output.h"
#include "cli/register_printer.h"
#include "export/account_export.h"
#include "export/export_file.h"
#include "model/account_file.h"
#include "model/atomic_file.h"
#include "model/file_identity.h"
#include "model/scramble.h"
#include "model/sort.h"
#include "model/text_stream.h"
#include "platform/ansi_text.h"

#include <cerrno>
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
    const CalendarDate today = host.today();
    const ExportText text = ExportTextOf(
        *options.exportFormat, ExportSource{account.entries, account.startingBalance, path,
                                            EntryDate{today.year, today.month, today.day}});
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

struct CommandRow {
    const char* name;
    int (*run)(const CliOptions&, CliHost&);
};

constexpr CommandRow kCommands[] = {
    {"register", RegisterCommand},
    {"balance", BalanceCommand},
    {"export", ExportCommand},
    {"check", CheckCommand},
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
