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
// A line of another kind longer than this is damage, not a later version's item.
constexpr std::size_t kOtherLineLimit = 1024;

std::string MarkLine(std::string_view word, const ReconcileMark& mark) {
    const Date& d = mark.date;
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", d.year, d.month, d.day);
    return std::string(word) + " " + date + " " + std::to_string(mark.balance) + "\n";
}

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// "20261130 -123456"
std::optional<ReconcileMark> ParseMark(std::string_view rest) {
    const std::size_t space = rest.find(' ');
    if (space != 8 || !AllDigits(rest.substr(0, 8)))
        return std::nullopt;
    ReconcileMark mark;
    auto number = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i)
            v = v * 10 + (rest[i] - '0');
        return v;
    };
    mark.date = {number(0, 4), number(4, 2), number(6, 2)};
    if (mark.date.year < 1 || mark.date.month < 1 || mark.date.month > 12 || mark.date.day < 1 ||
        mark.date.day > DaysInMonth(mark.date.month, mark.date.year))
        return std::nullopt;
    std::string_view cents = rest.substr(9);
    const bool negative = !cents.empty() && cents[0] == '-';
    if (negative)
        cents.remove_prefix(1);
    if (!AllDigits(cents) || cents.size() > 18)
        return std::nullopt;
    Cents value = 0;
    for (char c : cents)
        value = value * 10 + (c - '0');
    mark.balance = negative ? -value : value;
    return mark;
}

bool Printable(std::string_view line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

} // namespace

std::string SideFilePath(const std::string& accountPath) {
    if (accountPath.empty())
        return std::string();
    return Resolved(accountPath) + std::string(kSideFileSuffix);
}

std::string SideFileBytes(const AccountSideFile& side) {
    std::string bytes = std::string(kMagic) + " " + std::string(kVersion) + "\n";
    if (side.lastStatement)
        bytes += MarkLine(kStatementWord, *side.lastStatement);
    if (side.lastReconcile)
        bytes += MarkLine(kReconcileWord, *side.lastReconcile);
    for (const std::string& key : side.importedKeys)
        bytes += std::string(kKeyWord) + " " + key + "\n";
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
    auto damage = [&](const std::string& what) {
        if (damaged++ == 0)
            read.problem = "line " + std::to_string(lineNumber) + ": " + what;
    };
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNumber == 1) {
            const std::size_t space = line.find(' ');
            if (line.substr(0, space) != kMagic || space == std::string_view::npos) {
                read.problem = "line 1: this is not a list of imported statement lines";
                return read;
            }
            if (line.substr(space + 1) != kVersion) {
                read.problem = "line 1: it was written by another version of Corvane";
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
        } else if (line.size() <= kOtherLineLimit && Printable(line) && !word.empty()) {
            read.side.otherLines.emplace_back(line);
        } else {
            damage("unreadable text");
        }
    }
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
        if (errno == ELOOP)
            read.problem = "it is not a file";
        else if (errno != ENOENT)
            read.problem = std::string("it could not be opened (") + std::strerror(errno) + ")";
        return read;
    }
    struct stat info {};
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
        if (bytes.size() > kSideFileLimit) {
            ::close(fd);
            read.problem = "it is far larger than such a list can be";
            return read;
        }
    }
    ::close(fd);
    std::string opened;
    if (!seal.open(bytes, opened, read.problem))
        return read;
    return ParseSideFile(opened);
}

bool WriteSideFile(const std::string& accountPath, const AccountSideFile& side,
                   const AccountSeal& seal) {
    const std::string path = SideFilePath(accountPath);
    if (path.empty())
        return false;
    struct stat existing {};
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (!exists && side.empty())
        return true;
    // Only a plain file is replaced: a link put there would have the save write wherever it
    // points.
    if (exists && !S_ISREG(existing.st_mode))
        return false;
    // The side file tells what the account holds: it gets the account file's owner, group and
    // mode (a new account's are its owner's alone). The save keeps what the file it replaces
    // has, so an existing one is given the account's mode first.
    FileAttributes account = AttributesOf(accountPath);
    if (!account.known)
        account = FileAttributes{};
    if (exists && S_ISREG(existing.st_mode) && (existing.st_mode & 07777) != account.mode)
        (void)::chmod(path.c_str(), account.mode);
    return WriteFileAtomically(path, seal.seal(SideFileBytes(side)), account).written;
}

} // namespace corvane
