/*
 * Writes and reads a per-account text list of imported statement keys and lines, the last
 * statement and reconcile marks, and the entries outstanding at that reconcile, kept beside the
 * account file. Saving runs SideFileBytes, then seal.seal, then WriteFileAtomically; loading runs
 * open, fstat and a size-limited read, then seal.open, then ParseSideFile. The text is a header of
 * kMagic and kVersion followed by one line per item, each starting with a word. Lines with unknown
 * words are kept verbatim and written back. A list whose header names a higher version is never
 * parsed, and it is renamed aside before a save.
 */
#include "statement/account_side_file.h"

#include "model/atomic_file.h"
#include "model/dates.h"
#include "statement/import_key.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

constexpr std::string_view kMagic = "corvane-imports";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kKeyWord = "key";
constexpr std::string_view kStatementWord = "statement";
constexpr std::string_view kReconcileWord = "reconcile";
constexpr std::string_view kLineWord = "line";
constexpr std::string_view kOutstandingWord = "outstanding";
// Appended to the side file path by KeptAsidePath, with ".2", ".3" and so on when a name is taken.
constexpr std::string_view kKeptAsideSuffix = ".newer";
// A line of another kind longer than this is damage, not a later version's item.
constexpr std::size_t kOtherLineLimit = 1024;

// Zero-padded year, month and day with no separators, for example 2026-1-5 becomes 20260105, the
// eight-digit form ParseDate accepts back.
std::string DateField(const Date& d) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", d.year, d.month, d.day);
    return date;
}

// For example "statement 20261130 -123456": the balance is written as the integer cents value.
std::string MarkLine(std::string_view word, const ReconcileMark& mark) {
    return std::string(word) + " " + DateField(mark.date) + " " + std::to_string(mark.balance) +
           "\n";
}

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// "20261130": a calendar date.
std::optional<Date> ParseDate(std::string_view text) {
    if (text.size() != 8 || !AllDigits(text))
        return std::nullopt;
    auto number = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    const Date date{number(0, 4), number(4, 2), number(6, 2)};
    // DaysInMonth refuses dates such as 20260230, even though all eight characters are digits.
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysInMonth(date.month, date.year))
        return std::nullopt;
    return date;
}

// "-123456"
std::optional<Cents> ParseCents(std::string_view cents) {
    const bool negative = !cents.empty() && cents[0] == '-';
    if (negative)
        cents.remove_prefix(1);
    // A lone "-" or an empty field fails AllDigits. The 18-digit cap keeps the accumulated value
    // below 10^18.
    if (!AllDigits(cents) || cents.size() > 18)
        return std::nullopt;
    Cents value = 0;
    for (char c : cents)
        value = value * 10 + (c - '0');
    return negative ? -value : value;
}

// The next field of a line of fields separated by one space.
std::string_view NextField(std::string_view& rest) {
    const std::size_t space = rest.find(' ');
    const std::string_view field = rest.substr(0, space);
    // With no space left, the whole rest is the field and rest becomes empty, so any further field
    // reads as empty and fails to parse. Two spaces in a row give an empty field.
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return field;
}

// "20261130 -123456"
std::optional<ReconcileMark> ParseMark(std::string_view rest) {
    const std::optional<Date> date = ParseDate(NextField(rest));
    // The balance is all that follows the date, so an extra field after it makes the mark fail.
    const std::optional<Cents> balance = ParseCents(rest);
    if (!date || !balance)
        return std::nullopt;
    return ReconcileMark{*date, *balance};
}

// "KEY 20260131 -350 20260131": the line's date and amount, the entry's date.
bool ParseImportedLine(std::string_view rest, std::string& key, ImportedLine& line) {
    key = NextField(rest);
    const std::optional<Date> lineDate = ParseDate(NextField(rest));
    const std::optional<Cents> amount = ParseCents(NextField(rest));
    const std::optional<Date> entryDate = ParseDate(rest);
    if (!IsImportKey(key) || !lineDate || !amount || !entryDate)
        return false;
    line = {*lineDate, *amount, *entryDate};
    return true;
}

// "20261130 20261125 -100000 1043": the reconcile's date, then the entry's date, what it
// moves and its check number (the rest of the line).
bool ParseOutstanding(std::string_view rest, Date& reconcileDate, OutstandingEntry& entry) {
    const std::optional<Date> reconciled = ParseDate(NextField(rest));
    const std::optional<Date> date = ParseDate(NextField(rest));
    const std::optional<Cents> effect = ParseCents(NextField(rest));
    if (!reconciled || !date || !effect)
        return false;
    reconcileDate = *reconciled;
    // The check number is the rest of the line verbatim; it may be empty or contain spaces.
    entry = {*date, *effect, std::string(rest)};
    return true;
}

// The version a list's first line names: nothing when it is not one of these lists, 0 when
// the version is not a number.
std::optional<int> VersionOf(std::string_view firstLine) {
    const std::size_t space = firstLine.find(' ');
    if (space == std::string_view::npos || firstLine.substr(0, space) != kMagic)
        return std::nullopt;
    const std::string_view version = firstLine.substr(space + 1);
    // Six digits at most cannot overflow an int. A longer or non-numeric version gives 0, which no
    // caller counts as newer.
    if (!AllDigits(version) || version.size() > 6)
        return 0;
    int v = 0;
    for (char c : version)
        v = v * 10 + (c - '0');
    return v;
}

bool Printable(std::string_view line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// Whether the list at path was written by a later version (its first line says so).
bool WrittenByNewerVersion(const std::string& path) {
    // Opened with the same flags as ReadSideFile. Any open or read failure counts as not newer.
    // Only one read of up to 64 bytes is examined, so the header line must fit in it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[64];
    ssize_t n;
    do
        n = ::read(fd, head, sizeof head);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0)
        return false;
    std::string_view first(head, static_cast<std::size_t>(n));
    first = first.substr(0, first.find('\n'));
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    // A file that is not such a list (nullopt) and a non-numeric version (0) both count as not
    // newer.
    return VersionOf(first).value_or(0) > 1;
}

std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    // Resolving symlinks puts the side file beside a linked account's target. If realpath fails,
    // for example because nothing exists at that path, the path is used as given.
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

} // namespace

std::string SideFilePath(const std::string& accountPath) {
    if (accountPath.empty())
        return std::string();
    // An empty account path gives an empty side path, which each caller treats as having nothing
    // to read or write.
    return Resolved(accountPath) + std::string(kSideFileSuffix);
}

std::string SideFileBytes(const AccountSideFile& side) {
    std::string bytes = std::string(kMagic) + " " + std::string(kVersion) + "\n";
    if (side.lastStatement)
        bytes += MarkLine(kStatementWord, *side.lastStatement);
    if (side.lastReconcile)
        bytes += MarkLine(kReconcileWord, *side.lastReconcile);
    // Outstanding entries are written only along with a reconcile, and each carries that
    // reconcile's date. This lets ParseSideFile drop entries left from a different reconcile.
    if (side.lastReconcile)
        for (const OutstandingEntry& e : side.outstanding)
            bytes += std::string(kOutstandingWord) + " " + DateField(side.lastReconcile->date) +
                     " " + DateField(e.date) + " " + std::to_string(e.effect) + " " +
                     e.checkNumber + "\n";
    // Keys alone as well, for the versions that know lines by their keys only.
    for (const std::string& key : side.importedKeys)
        bytes += std::string(kKeyWord) + " " + key + "\n";
    // Lines whose key is absent from importedKeys are not written, matching the pruning
    // ParseSideFile does after reading.
    for (const auto& [key, line] : side.importedLines)
        if (side.importedKeys.count(key))
            bytes += std::string(kLineWord) + " " + key + " " + DateField(line.lineDate) + " " +
                     std::to_string(line.amount) + " " + DateField(line.entryDate) + "\n";
    for (const std::string& line : side.otherLines)
        bytes += line + "\n";
    return bytes;
}

SideFileRead ParseSideFile(std::string_view bytes) {
    SideFileRead read;
    if (bytes.empty())
        return read;
    int lineNumber = 0;
    int damaged = 0;
    // Every damaged line is counted, but only the first one's number and reason go into problem;
    // the count is appended at the end.
    auto damage = [&](const std::string& what) {
        if (damaged++ == 0)
            read.problem = "line " + std::to_string(lineNumber) + ": " + what;
    };
    // Held back with their reconcile dates and filtered after the loop, because the reconcile line
    // may come after them.
    std::vector<std::pair<Date, OutstandingEntry>> outstanding;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        // After the last line, at passes bytes.size() and the loop ends, so a final newline adds
        // no empty line.
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNumber == 1) {
            const std::optional<int> version = VersionOf(line);
            if (!version) {
                read.problem = "line 1: this is not a list of imported statement lines";
                return read;
            }
            // Anything other than exactly "1" after the magic word stops the parse. For example
            // "corvane-imports 2" sets newer, while "corvane-imports 01" reads as version 1, fails
            // this comparison and is reported as another version with newer false.
            if (line.substr(kMagic.size() + 1) != kVersion) {
                read.newer = *version > 1;
                read.problem = read.newer ? "line 1: it was written by a newer version of Corvane"
                                          : "line 1: it was written by another version of Corvane";
                return read;
            }
            continue;
        }
        if (line.empty())
            continue;
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        // A repeated key collapses in the set; for repeated statement, reconcile or line items,
        // the last one read wins.
        if (word == kKeyWord) {
            if (IsImportKey(rest))
                read.side.importedKeys.emplace(rest);
            else
                damage("not a statement line's key");
        } else if (word == kStatementWord || word == kReconcileWord) {
            std::optional<ReconcileMark> mark = ParseMark(rest);
            if (!mark)
                damage("not a date and a balance");
            else if (word == kStatementWord)
                read.side.lastStatement = mark;
            else
                read.side.lastReconcile = mark;
        } else if (word == kLineWord) {
            std::string key;
            ImportedLine imported;
            if (ParseImportedLine(rest, key, imported))
                read.side.importedLines[key] = imported;
            else
                damage("not an imported line");
        } else if (word == kOutstandingWord) {
            Date reconciled;
            OutstandingEntry entry;
            // Control characters in a check number are refused, because the number is written back
            // as the tail of a single line.
            if (ParseOutstanding(rest, reconciled, entry) && Printable(entry.checkNumber))
                outstanding.push_back({reconciled, std::move(entry)});
            else
                damage("not an outstanding entry");
        } else if (line.size() <= kOtherLineLimit && Printable(line) && !word.empty()) {
            read.side.otherLines.emplace_back(line);
        } else {
            damage("unreadable text");
        }
    }
    // Only what belongs to the reconcile recorded now: an older version may have recorded
    // another one since, keeping these lines without knowing them.
    for (auto& [date, entry] : outstanding)
        if (read.side.lastReconcile && read.side.lastReconcile->date == date)
            read.side.outstanding.push_back(std::move(entry));
    // A line whose key another version forgot (its undo) is forgotten with it.
    std::erase_if(read.side.importedLines,
                  [&](const auto& item) { return !read.side.importedKeys.count(item.first); });
    if (damaged > 1)
        read.problem += " (and " + std::to_string(damaged - 1) + " more damaged line" +
                        (damaged > 2 ? "s" : "") + ")";
    return read;
}

SideFileRead ReadSideFile(const std::string& accountPath, const AccountSeal& seal) {
    SideFileRead read;
    const std::string path = SideFilePath(accountPath);
    if (path.empty())
        return read;
    // Non-blocking, so that a pipe or a device put in its place cannot hang the open; a link
    // is not the list this program wrote (the list of a linked account lies beside its target).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // O_NOFOLLOW fails with ELOOP when the final component is a symlink. A missing file
        // (ENOENT) leaves problem empty and the side empty.
        if (errno == ELOOP)
            read.problem = "it is not a file";
        else if (errno != ENOENT)
            read.problem = std::string("it could not be opened (") + std::strerror(errno) + ")";
        return read;
    }
    struct stat info {};
    // A directory or device can still open with these flags, so the type is checked on the open
    // descriptor.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        read.problem = "it is not a file";
        return read;
    }
    if (static_cast<unsigned long long>(info.st_size) > kSideFileLimit) {
        ::close(fd);
        read.problem = "it is far larger than such a list can be";
        return read;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            read.problem = std::string("it could not be read (") + std::strerror(errno) + ")";
            return read;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // Checked again while reading, since the file may have grown after fstat.
        if (bytes.size() > kSideFileLimit) {
            ::close(fd);
            read.problem = "it is far larger than such a list can be";
            return read;
        }
    }
    ::close(fd);
    std::string opened;
    // If the seal cannot open the bytes, an empty side is returned with the problem the seal
    // reported.
    if (!seal.open(bytes, opened, read.problem))
        return read;
    return ParseSideFile(opened);
}

std::string KeptAsidePath(const std::string& accountPath) {
    const std::string base = SideFilePath(accountPath) + std::string(kKeptAsideSuffix);
    struct stat info {};
    // Tries base, base.2 and so on up to base.999. lstat makes a dangling link count as taken. An
    // empty result means every name is in use.
    for (int n = 1; n < 1000; ++n) {
        const std::string path = n == 1 ? base : base + "." + std::to_string(n);
        if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT)
            return path;
    }
    return std::string();
}

bool WriteSideFile(const std::string& accountPath, const AccountSideFile& side,
                   const AccountSeal& seal) {
    const std::string path = SideFilePath(accountPath);
    if (path.empty())
        return false;
    struct stat existing {};
    // lstat so that a symlink at the path is seen as one and refused below, instead of being
    // followed.
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    // An empty side with no file present creates nothing.
    if (!exists && side.empty())
        return true;
    // Only a plain file is replaced: a link put there would have the save write wherever it
    // points.
    if (exists && !S_ISREG(existing.st_mode))
        return false;
    // If the newer list cannot be moved aside, nothing is written, so its lines survive.
    if (exists && WrittenByNewerVersion(path)) {
        const std::string aside = KeptAsidePath(accountPath);
        if (aside.empty() || ::rename(path.c_str(), aside.c_str()) != 0)
            return false;
    }
    // The side file tells what the account holds: it gets the account file's owner, group and
    // mode (a new account's are its owner's alone). The save keeps what the file it replaces
    // has, so an existing one is given the account's mode first.
    FileAttributes account = AttributesOf(accountPath);
    // When the account's attributes cannot be read, default FileAttributes are used.
    if (!account.known)
        account = FileAttributes{};
    // 07777 compares the permission bits together with setuid, setgid and sticky. A failed chmod
    // is ignored.
    if (exists && S_ISREG(existing.st_mode) && (existing.st_mode & 07777) != account.mode)
        (void)::chmod(path.c_str(), account.mode);
    return WriteFileAtomically(path, seal.seal(SideFileBytes(side)), account).written;
}

} // namespace corvane
