/*
 * Keeps earlier versions of an account file in a folder named after it, and lists, reads, pins and
 * thins them out. SaveKeepingVersion drives a save. Just before the atomic rename, KeepReplaced
 * takes the folder lock and places the old file and its list of imported lines under a fresh dated
 * name through PlaceVersion and PlaceFile. After the save, a summary of the new file is cached for
 * the next save's version, and Prune applies PlanPruning. Names are taken without replacing
 * anything, by link() or an O_EXCL temporary, and the companion files (.imports, .pinned,
 * .summary) sit beside each version under names derived from its id.
 */
#include "model/versions.h"

#include "model/dates.h"
#include "model/file_identity.h"
#include "model/text_stream.h"
#include "model/version_retention.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace corvane {

namespace {

struct ReasonRow {
    VersionReason reason;
    std::string_view word;
    std::string_view text;
};

// word is the spelling in version names and must hold no underscore, because ParseVersionName
// takes the last underscore to start a sequence; text is the wording for messages.
constexpr ReasonRow kReasons[] = {
    {VersionReason::Save, "save", "save"},
    {VersionReason::BeforeImport, "before-import", "before an import"},
    {VersionReason::BeforePurge, "before-purge", "before a purge"},
    {VersionReason::BeforeRestore, "before-restore", "before a restore"},
    {VersionReason::BeforePasswordChange, "before-password-change", "before a password change"},
};

constexpr std::string_view kFolderSuffix = " versions";
constexpr std::string_view kExtension = ".cor";
constexpr std::string_view kImportsSuffix = ".imports";
constexpr std::string_view kSummarySuffix = ".summary";
constexpr std::string_view kPinSuffix = ".pinned";
constexpr const char* kLockName = ".corvane-versions.lock";
constexpr const char* kNextSummaryName = ".next.summary";
constexpr const char* kReadmeName = "README.txt";
constexpr std::string_view kSummaryMagic = "corvane-version-summary 1";
constexpr std::string_view kSettingsMagic = "corvane-versions 1";
constexpr int kMaxSequence = 999;

// An unknown reason falls back to the first row, so it is named and shown as a save.
const ReasonRow& RowOf(VersionReason reason) {
    for (const ReasonRow& row : kReasons)
        if (row.reason == reason)
            return row;
    return kReasons[0];
}

// The folder part of path: "a/b" gives "a", "/b" gives "/", and a bare name gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// lstat, so a symbolic link counts as present even when it points nowhere; no name is taken over a
// dangling link.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Reads errno, so it must be called straight after the failing call.
std::string SystemError(const std::string& what) {
    return what + " (" + std::strerror(errno) + ")";
}

// Digits of a fixed width, or -1.
int Number(std::string_view text) {
    // Empty text or any non-digit gives -1, which every range check of ParseVersionName rejects.
    if (text.empty())
        return -1;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::optional<std::string> ReadWhole(const std::string& path, std::size_t limit) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps a pipe
    // from stalling the open before fstat refuses it as not regular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > limit) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // Checked again while reading, because the file may have grown past the size fstat gave.
        if (bytes.size() > limit) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

constexpr std::size_t kSmallFileLimit = 4096;
constexpr std::size_t kVersionLimit = std::size_t{1} << 31;

// key -> value lines of the small files (settings, summaries).
std::vector<std::pair<std::string, std::string>> KeyLines(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last piece, with or without a final LF, is still a line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Only the first space splits, so a value may hold spaces, as a folder's name can. The
        // magic line becomes a key of its own that no reader asks for.
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            lines.emplace_back(std::string(line), std::string());
        else
            lines.emplace_back(std::string(line.substr(0, space)),
                               std::string(line.substr(space + 1)));
    }
    return lines;
}

std::optional<std::int64_t> Integer(const std::string& text) {
    // Twenty characters hold any signed 64-bit number with its sign. strtoll's ERANGE and any text
    // after the digits reject the rest.
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return std::nullopt;
    return value;
}

std::string Hex(std::uint64_t value) {
    char text[17];
    // Sixteen lowercase hex digits, zero-padded: the exact width ParseSummary demands.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// What a file looked like, for matching a summary to the file it describes.
std::string FileLine(const struct stat& st) {
    // Device, inode, size and modification time to the nanosecond. Another file at the path, or a
    // rewrite of this one, normally changes at least one of them.
    return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " +
           std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + " " +
           std::to_string(st.st_mtim.tv_nsec);
}

std::string SummaryText(const VersionSummary& summary, const std::string& fileLine) {
    std::string text = std::string(kSummaryMagic) + "\n";
    // Left out for a version's own summary, which ListVersions matches by its name alone.
    if (!fileLine.empty())
        text += "file " + fileLine + "\n";
    text += "entries " + std::to_string(summary.entries) + "\n";
    text += "balance " + std::to_string(summary.balance) + "\n";
    text += "cleared " + std::to_string(summary.cleared) + "\n";
    text += "digest " + Hex(summary.digest) + "\n";
    return text;
}

struct ParsedSummary {
    VersionSummary summary;
    std::string fileLine;
};

std::optional<ParsedSummary> ParseSummary(std::string_view text) {
    if (!text.starts_with(kSummaryMagic))
        return std::nullopt;
    ParsedSummary parsed;
    // Counts the digest and numeric lines read. The text is taken only when that count is four and
    // the entry count is not negative; unknown keys are passed over.
    int found = 0;
    for (const auto& [key, value] : KeyLines(text)) {
        if (key == "file") {
            parsed.fileLine = value;
        } else if (key == "digest") {
            if (value.size() != 16)
                return std::nullopt;
            char* end = nullptr;
            parsed.summary.digest = std::strtoull(value.c_str(), &end, 16);
            if (*end != '\0')
                return std::nullopt;
            ++found;
        } else if (key == "entries" || key == "balance" || key == "cleared") {
            const std::optional<std::int64_t> n = Integer(value);
            if (!n)
                return std::nullopt;
            (key == "entries"   ? parsed.summary.entries
             : key == "balance" ? parsed.summary.balance
                                : parsed.summary.cleared) = *n;
            ++found;
        }
    }
    if (found != 4 || parsed.summary.entries < 0)
        return std::nullopt;
    return parsed;
}

// Whether the file begins as an account (plain, scrambled or encrypted) does.
bool ReadsAsAccount(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    // A single read of up to 32 bytes. The header is the text before the first CR or LF, and an
    // empty or unreadable file does not read as an account.
    char head[32] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    if (n <= 0)
        return false;
    const std::string_view text(head, static_cast<std::size_t>(n));
    const std::string_view first = text.substr(0, text.find_first_of("\r\n"));
    return first == "corvane" || first == "corvanep" || first == "age-encryption.org/v1";
}

// Serialises keeping and pruning between copies of the program; best effort: a copy that
// cannot take it in two seconds goes on, as names are reserved by link() alone anyway.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder, bool wait) {
        m_fd = ::open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                      0600);
        if (m_fd < 0)
            return;
        // With wait, up to 200 tries 10 ms apart, about two seconds; without it, a single try. The
        // lock is the flock on the open descriptor and is released when the destructor closes it.
        for (int tries = 0; tries < (wait ? 200 : 1); ++tries) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_held = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~FolderLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

std::string ReadmeText(const std::string& accountName) {
    return "Earlier versions of " + accountName +
           ", kept by Corvane: each save keeps the file it replaces here, named with the date, "
           "time and reason (save, before-import, before-purge, before-restore, "
           "before-password-change). Corvane's File > Versions... lists, opens and restores "
           "them. Files here are never changed; old ones are thinned out (every version of the "
           "last day, then one a day for 30 days, one a month for 24 months, one a year), and "
           "files of other names are left alone.\n";
}

// The folder, made when missing, with its README and lock. Its mode follows the account's:
// whoever may read the account may list its versions.
bool EnsureFolder(const std::string& folder, const std::string& accountName, mode_t accountMode,
                  std::string& problem) {
    struct stat st {};
    // lstat, so a symbolic link at the folder's name is refused as not a folder.
    if (::lstat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
            problem = folder + " is not a folder";
            return false;
        }
    } else {
        // Example: an account of mode 0644 gives 0700 | 0044 = 0744, and the read bits for group
        // and others add their search bits, giving 0755 before the umask. An account of 0600 gives
        // 0700.
        mode_t mode = 0700 | (accountMode & 0066);
        if (accountMode & 0044)
            mode |= (accountMode & 0040 ? 0010 : 0) | (accountMode & 0004 ? 0001 : 0);
        // EEXIST counts as success, because another copy may have made the folder after the lstat.
        if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
            problem = SystemError("the folder " + folder + " could not be made");
            return false;
        }
    }
    RemoveAbandonedSaves(folder); // what copies killed while keeping a version left
    const std::string readme = folder + "/" + kReadmeName;
    // The README is written only when absent, and failing to write it does not stop the version.
    if (!Exists(readme))
        WriteFileAtomically(readme, ReadmeText(accountName));
    return true;
}

bool CopyInto(int source, const std::string& temp, mode_t mode, int& out) {
    // out is set before any copying so that the caller closes it on every path, failure included.
    out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
        return false;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(source, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(n))))
            return false;
    }
    // The mode is set only once the bytes are written, and fsync puts the copy on disk before
    // PlaceFile links it into place.
    return ::fchmod(out, mode & 07777) == 0 && ::fsync(out) == 0;
}

// A temporary file in folder named as a save's, so that a killed copy's leftover is cleared
// as a killed save's is; never a version's name.
std::string TemporaryIn(const std::string& folder) {
    // The counter, taken modulo 100000, keeps the names of one process apart; O_EXCL at each open
    // refuses a name already taken.
    static unsigned counter = 0;
    char tail[8];
    std::snprintf(tail, sizeof tail, "v%05u", ++counter % 100000);
    return folder + "/" + SaveTemporaryStem(::getpid()) + tail;
}

// Puts a whole copy of the file at source, or of bytes, at folder/name without replacing
// anything: a hard link where the file system allows, else a copy flushed to disk and linked
// into place. errno is EEXIST when the name is taken.
bool PlaceFile(const std::string& source, const std::optional<std::string_view>& bytes, mode_t mode,
               const std::string& folder, const std::string& name) {
    const std::string target = folder + "/" + name;
    // A hard link lets the version share the file's bytes with no copy. The save then renames a
    // new file over the account's name, and the linked file stays behind as the version.
    if (!bytes) {
        if (::link(source.c_str(), target.c_str()) == 0)
            return true;
        // EEXIST means the name is taken and ENOENT that source is gone; copying helps with
        // neither. Any other failure, such as a link across file systems, falls through to a copy.
        if (errno == EEXIST || errno == ENOENT)
            return false;
    }
    const std::string temp = TemporaryIn(folder);
    int out = -1;
    bool ok = false;
    if (bytes) {
        out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ok = out >= 0 && WriteAll(out, *bytes) && ::fchmod(out, mode & 07777) == 0 &&
             ::fsync(out) == 0;
    } else {
        const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (in >= 0) {
            ok = CopyInto(in, temp, mode, out);
            ::close(in);
        }
    }
    // close is called whenever out was opened, and a failed close fails the placing.
    if (out >= 0)
        ok = ::close(out) == 0 && ok;
    // saved carries errno past the unlink of the temporary. The temporary goes on every path:
    // after a link it is only a second name of the version, and after a rename it is already gone.
    int saved = 0;
    if (ok) {
        // link() never replaces an existing target, so a name taken meanwhile gives EEXIST and the
        // caller tries the next sequence.
        ok = ::link(temp.c_str(), target.c_str()) == 0;
        // A file system without links: rename, which only this copy's lock keeps from
        // replacing another version (the name was free a moment ago).
        if (!ok && errno != EEXIST && !Exists(target))
            ok = ::rename(temp.c_str(), target.c_str()) == 0;
        saved = errno;
    } else {
        saved = errno;
    }
    ::unlink(temp.c_str());
    errno = saved;
    return ok;
}

// A small file that only saves time later (a summary): whole or absent, but not flushed to
// disk, as losing it costs only a reading of the version.
void WriteCache(const std::string& folder, const std::string& path, std::string_view text) {
    // The rename replaces an older cache as a whole. On any failure the temporary is removed and
    // the cache is simply absent.
    const std::string temp = TemporaryIn(folder);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const bool ok = WriteAll(fd, text);
    if (::close(fd) == 0 && ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return;
    ::unlink(temp.c_str());
}

void SyncFolder(const std::string& folder) {
    // An fsync of the folder itself makes the new names outlast a crash; failures are ignored.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

VersionName NameNow(VersionReason reason) {
    // Local time, so a version's name shows the user's clock. tm_year counts from 1900 and tm_mon
    // from 0.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    VersionName name;
    name.year = local.tm_year + 1900;
    name.month = local.tm_mon + 1;
    name.day = local.tm_mday;
    name.hour = local.tm_hour;
    name.minute = local.tm_min;
    name.second = local.tm_sec;
    name.reason = reason;
    return name;
}

// Places the account's file (or bytes) and its list of imported lines as one new version: the
// list goes first, so that a version is never seen without it. The id, or empty.
std::string PlaceVersion(const std::string& folder, VersionReason reason, const std::string& source,
                         const std::optional<std::string_view>& bytes,
                         const std::string& sideSource,
                         const std::optional<std::string_view>& sideBytes, mode_t mode,
                         std::string& problem) {
    VersionName name = NameNow(reason);
    // The sequence orders the versions of one second whatever their reasons: it goes on from
    // the highest of that second.
    int first = 1;
    // Example: if a name of this second ending in "_2" is already in the folder, first becomes 3.
    // An unreadable folder leaves first at 1, and the Exists checks below step over any taken
    // names.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* item = ::readdir(dir)) {
            const std::optional<VersionName> other = ParseVersionName(item->d_name);
            if (other && other->year == name.year && other->month == name.month &&
                other->day == name.day && other->hour == name.hour &&
                other->minute == name.minute && other->second == name.second)
                first = std::max(first, other->sequence + 1);
        }
        ::closedir(dir);
    }
    for (name.sequence = first; name.sequence <= kMaxSequence; ++name.sequence) {
        const std::string id = FormatVersionName(name);
        const std::string imports = id + std::string(kImportsSuffix);
        // A sequence is skipped when either its version name or its list name is taken, so a new
        // version never takes over a list left by another.
        if (Exists(folder + "/" + id) || Exists(folder + "/" + imports))
            continue;
        // There is a list when its bytes are given, or when sideSource names an existing file.
        const bool hasSide = sideBytes || (!sideSource.empty() && Exists(sideSource));
        // EEXIST means another copy took this name after the check, so the next sequence is tried.
        if (hasSide && !PlaceFile(sideSource, sideBytes, mode, folder, imports)) {
            if (errno == EEXIST)
                continue;
            problem = SystemError("its list of imported lines could not be kept in " + folder);
            return {};
        }
        if (PlaceFile(source, bytes, mode, folder, id)) {
            SyncFolder(folder);
            return id;
        }
        const int error = errno;
        // The list placed for this name is removed again when its version cannot follow, so no
        // list is left without its version.
        if (hasSide)
            ::unlink((folder + "/" + imports).c_str());
        errno = error;
        if (error == EEXIST)
            continue;
        problem = SystemError("it could not be kept in " + folder);
        return {};
    }
    // Reached once sequence 999 of one second is passed.
    problem = "too many versions were kept in one second";
    return {};
}

std::int64_t LocalSeconds(const VersionName& name) {
    std::tm local{};
    local.tm_year = name.year - 1900;
    local.tm_mon = name.month - 1;
    local.tm_mday = name.day;
    local.tm_hour = name.hour;
    local.tm_min = name.minute;
    local.tm_sec = name.second;
    // tm_isdst = -1 lets mktime work out daylight saving for that local time; mktime gives -1 when
    // it cannot convert it.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

// The pin marker is left alone, because Prune only passes unpinned versions from the plan's remove
// list.
void RemoveVersionFiles(const std::string& folder, const std::string& id) {
    ::unlink((folder + "/" + id + std::string(kImportsSuffix)).c_str());
    ::unlink((folder + "/." + id + std::string(kSummarySuffix)).c_str());
    ::unlink((folder + "/" + id).c_str());
}

void Prune(const std::string& folder, VersionKeeping& keeping) {
    FolderLock lock(folder, false);
    if (!lock.held())
        return; // another copy is keeping or pruning; it prunes
    // ListVersions gives the newest first, so PlanPruning's stable sort keeps a fixed order among
    // versions of the same second.
    const std::vector<VersionRecord> records = ListVersions(folder);
    std::vector<VersionAge> ages;
    for (const VersionRecord& r : records) {
        VersionAge age;
        age.id = r.id;
        age.when = r.when;
        age.year = r.name.year;
        age.month = r.name.month;
        age.day = r.name.day;
        age.readsAsAccount = r.readsAsAccount;
        // -1 marks the count as unknown; if such a version falls in the last 30 days,
        // PlanPruning's guard compares bytes instead.
        age.entries = r.summary ? r.summary->entries : -1;
        age.bytes = r.bytes;
        age.pinned = r.pinned;
        ages.push_back(age);
    }
    // Only the date of NameNow is used here, for the calendar buckets.
    const VersionName today = NameNow(VersionReason::Save);
    const PruningPlan plan =
        PlanPruning(ages, std::time(nullptr), today.year, today.month, today.day);
    // The hold is handed to the caller through keeping, and PruningHeldMessage turns it into
    // words.
    keeping.pruningHeld = plan.held;
    keeping.heldByBytes = plan.heldByBytes;
    keeping.newest = plan.newest;
    keeping.largest = plan.largest;
    for (const std::string& id : plan.remove)
        RemoveVersionFiles(folder, id);
}

std::string VersionsFolderOfCanonical(const std::string& canonical,
                                      const VersionSettings& settings) {
    // Example: "/data/bank.cor" with no folder set gives "/data/bank.cor versions". With the
    // folder "/backup/" the trailing slash is dropped, giving "/backup/bank.cor versions". A
    // folder of "/" becomes "" so the result does not start with "//".
    std::string base = settings.folder.empty() ? FolderOf(canonical) : settings.folder;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return (base == "/" ? "" : base) + "/" + BaseOf(canonical) + std::string(kFolderSuffix);
}

// Keeps the file about to be replaced at target; called just before the rename. The folder's
// lock stays with the caller until the rename is done, so that another copy saving the same
// account keeps the file this save puts there, not the one before it.
void KeepReplaced(const std::string& target, VersionKeeping& keeping,
                  std::optional<FolderLock>& lock) {
    const std::string folder = VersionsFolderOfCanonical(target, keeping.settings);
    struct stat old {};
    // No file at target yet, as on a first save, means there is nothing to keep.
    if (::stat(target.c_str(), &old) != 0)
        return;
    if (!EnsureFolder(folder, BaseOf(target), old.st_mode, keeping.problem))
        return;
    // The lock is taken only after the folder exists, because its file lives there. The target is
    // looked at again once the lock is held, since another copy may have replaced it while this
    // one waited.
    lock.emplace(folder, true);
    if (::stat(target.c_str(), &old) != 0)
        return;
    // The list is copied, not linked: it is small, and a tool that rewrites it in place
    // would otherwise change the version too.
    const std::optional<std::string> side =
        ReadWhole(target + std::string(kImportsSuffix), kVersionLimit);
    std::optional<std::string_view> sideBytes;
    if (side)
        sideBytes = *side;
    // source is target itself and no bytes are given, so PlaceFile hard-links the file about to be
    // replaced; old's mode carries over to the version.
    keeping.keptId = PlaceVersion(folder, keeping.reason, target, std::nullopt, std::string(),
                                  sideBytes, old.st_mode, keeping.problem);
    if (keeping.keptId.empty())
        return;
    // The summary the last save left of this very file, if it is still this file.
    const std::string next = folder + "/" + kNextSummaryName;
    const std::optional<std::string> text = ReadWhole(next, kSmallFileLimit);
    const std::optional<ParsedSummary> parsed = text ? ParseSummary(*text) : std::nullopt;
    // The cached summary is used only when its file line matches the file now being kept. Linking
    // it, rather than copying, leaves it unchanged when the next save's WriteCache renames a new
    // .next.summary over the name.
    if (parsed && parsed->fileLine == FileLine(old))
        PlaceFile(next, std::nullopt, 0600, folder,
                  "." + keeping.keptId + std::string(kSummarySuffix));
}

} // namespace

std::string_view ReasonWord(VersionReason reason) {
    return RowOf(reason).word;
}

std::string_view ReasonText(VersionReason reason) {
    return RowOf(reason).text;
}

// A missing file, one over 4096 bytes, or one without the magic line gives the defaults. enabled
// is on for any value but "0", and folder is taken only as an absolute path.
VersionSettings LoadVersionSettings(const std::string& configDirectory) {
    VersionSettings settings;
    const std::optional<std::string> text =
        ReadWhole(configDirectory + kVersionSettingsFileName, kSmallFileLimit);
    if (!text || !text->starts_with(kSettingsMagic))
        return settings;
    for (const auto& [key, value] : KeyLines(*text)) {
        if (key == "enabled")
            settings.enabled = value != "0";
        else if (key == "folder" && !value.empty() && value[0] == '/')
            settings.folder = value;
    }
    return settings;
}

bool SaveVersionSettings(const std::string& configDirectory, const VersionSettings& settings) {
    // The magic line comes first, because LoadVersionSettings ignores a file without it. A folder
    // left out reloads as empty, which puts the versions beside the account.
    std::string text = std::string(kSettingsMagic) + "\n";
    text += std::string("enabled ") + (settings.enabled ? "1" : "0") + "\n";
    // A line end in a folder's name would end the line early: such a folder is not kept.
    if (!settings.folder.empty() && settings.folder.find_first_of("\r\n") == std::string::npos)
        text += "folder " + settings.folder + "\n";
    return WriteFileAtomically(configDirectory + kVersionSettingsFileName, text);
}

std::string VersionsFolder(const std::string& accountPath, const VersionSettings& settings) {
    return VersionsFolderOfCanonical(CanonicalAccountPath(accountPath), settings);
}

bool InVersionsFolder(const std::string& path) {
    // The lock file marks a folder as a versions folder; a name ending in " versions" alone is not
    // enough. SaveKeepingVersion uses this to keep no versions of a file saved from inside one.
    const std::string folder = FolderOf(CanonicalAccountPath(path));
    return folder.ends_with(kFolderSuffix) && Exists(folder + "/" + kLockName);
}

std::string FormatVersionName(const VersionName& name) {
    char text[64];
    // The id is YYYY-MM-DD_HH-MM-SS_reason, then _n for a sequence above 1, then .cor. Sequence 1
    // has no suffix.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d_", name.year, name.month,
                  name.day, name.hour, name.minute, name.second);
    std::string id = text + std::string(ReasonWord(name.reason));
    if (name.sequence > 1)
        id += "_" + std::to_string(name.sequence);
    return id + std::string(kExtension);
}

std::optional<VersionName> ParseVersionName(std::string_view id) {
    // "YYYY-MM-DD_HH-MM-SS_" is 20 characters.
    if (id.size() < 20 + kExtension.size() + 1 || !id.ends_with(kExtension))
        return std::nullopt;
    VersionName name;
    const std::string_view stamp = id.substr(0, 20);
    if (stamp[4] != '-' || stamp[7] != '-' || stamp[10] != '_' || stamp[13] != '-' ||
        stamp[16] != '-' || stamp[19] != '_')
        return std::nullopt;
    name.year = Number(stamp.substr(0, 4));
    name.month = Number(stamp.substr(5, 2));
    name.day = Number(stamp.substr(8, 2));
    name.hour = Number(stamp.substr(11, 2));
    name.minute = Number(stamp.substr(14, 2));
    name.second = Number(stamp.substr(17, 2));
    // Number's -1 for a non-digit fails these checks. second may be 60 for a leap second, and the
    // day is checked against the month's length in that year.
    if (name.year < 1970 || name.month < 1 || name.month > 12 || name.day < 1 ||
        name.day > DaysInMonth(name.month, name.year) || name.hour < 0 || name.hour > 23 ||
        name.minute < 0 || name.minute > 59 || name.second < 0 || name.second > 60)
        return std::nullopt;
    std::string_view rest = id.substr(20, id.size() - 20 - kExtension.size());
    if (const std::size_t underscore = rest.rfind('_'); underscore != std::string_view::npos) {
        const std::string_view digits = rest.substr(underscore + 1);
        // Only 2 to 999 without a leading zero counts as a sequence, so "_1" and "_02" are refused
        // and each version has the single spelling FormatVersionName gives it.
        name.sequence = digits.size() <= 3 && digits[0] != '0' ? Number(digits) : -1;
        if (name.sequence < 2)
            return std::nullopt;
        rest = rest.substr(0, underscore);
    }
    // What remains must be exactly a reason word.
    for (const ReasonRow& row : kReasons)
        if (row.word == rest) {
            name.reason = row.reason;
            return name;
        }
    return std::nullopt;
}

VersionSummary SummarizeAccount(const DLL<Entry>& entries, Cents startingBalance,
                                std::string_view fileBytes) {
    VersionSummary summary;
    // balance and cleared both start at the starting balance; cleared adds only the effects of
    // cleared entries.
    summary.entries = entries.count();
    summary.balance = summary.cleared = startingBalance;
    entries.forEach([&](const Entry& e) {
        const Cents effect = EntryEffect(e);
        summary.balance = AddCents(summary.balance, effect);
        if (e.cleared)
            summary.cleared = AddCents(summary.cleared, effect);
    });
    // The digest is taken only over given bytes; without them it keeps VersionSummary's own value.
    if (!fileBytes.empty()) {
        ContentDigest digest;
        digest.add(fileBytes);
        summary.digest = digest.finish();
    }
    return summary;
}

std::vector<VersionRecord> ListVersions(const std::string& folder) {
    std::vector<VersionRecord> records;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return records;
    // All names are read and sorted first, so that each version's list, pin and summary can be
    // found among them by binary search.
    std::vector<std::string> names;
    while (const dirent* item = ::readdir(dir))
        names.emplace_back(item->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& id : names) {
        const std::optional<VersionName> name = ParseVersionName(id);
        if (!name)
            continue;
        VersionRecord r;
        r.id = id;
        r.path = folder + "/" + id;
        struct stat st {};
        // lstat, so only a regular file is a version; a link or a folder with a version's name is
        // passed over.
        if (::lstat(r.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        r.name = *name;
        // when comes from the name's local time, not from the file's times.
        r.when = LocalSeconds(*name);
        r.bytes = st.st_size;
        r.device = st.st_dev;
        r.inode = st.st_ino;
        r.hasImports =
            std::binary_search(names.begin(), names.end(), id + std::string(kImportsSuffix));
        r.pinned =
            std::binary_search(names.begin(), names.end(), "." + id + std::string(kPinSuffix));
        if (std::binary_search(names.begin(), names.end(),
                               "." + id + std::string(kSummarySuffix))) {
            const std::optional<std::string> text =
                ReadWhole(folder + "/." + id + std::string(kSummarySuffix), kSmallFileLimit);
            if (const std::optional<ParsedSummary> parsed =
                    text ? ParseSummary(*text) : std::nullopt)
                r.summary = parsed->summary;
        }
        // A summary is enough to count the version as an account; otherwise the file's first line
        // is read.
        r.readsAsAccount = r.summary.has_value() || ReadsAsAccount(r.path);
        records.push_back(std::move(r));
    }
    // Newest first by the name's time, and among versions of one second the higher sequence first.
    std::stable_sort(records.begin(), records.end(),
                     [](const VersionRecord& a, const VersionRecord& b) {
                         if (a.when != b.when)
                             return a.when > b.when;
                         return a.name.sequence > b.name.sequence;
                     });
    return records;
}

AtomicSave SaveKeepingVersion(const std::string& path, std::string_view bytes,
                              const FileAttributes& absent, VersionKeeping& keeping) {
    // The outputs are cleared first, so nothing of an earlier save is reported.
    keeping.keptId.clear();
    keeping.problem.clear();
    keeping.pruningHeld = false;
    // With keeping off, or for a file inside a versions folder, the save is a plain atomic write.
    if (!keeping.settings.enabled || InVersionsFolder(path))
        return WriteFileAtomically(path, bytes, absent);
    std::optional<FolderLock> lock;
    // KeepReplaced runs inside the save, before the rename. The lock it takes lives in lock and is
    // released only here, after the save is done.
    const AtomicSave save =
        WriteFileAtomically(path, bytes, absent, [&](const std::string& target) {
            KeepReplaced(target, keeping, lock);
        });
    lock.reset();
    if (!save.written)
        return save;
    const std::string target = CanonicalAccountPath(path);
    const std::string folder = VersionsFolderOfCanonical(target, keeping.settings);
    struct stat now {};
    if (::stat(target.c_str(), &now) != 0)
        return save;
    std::string ignored;
    // A first save kept nothing and made no folder, so the folder is made here to hold the
    // summary; a problem doing so is not reported.
    if (!Exists(folder) && !EnsureFolder(folder, BaseOf(target), now.st_mode, ignored))
        return save;
    // What the next save's version will hold; nothing of a protected account is left in the
    // clear.
    const std::string next = folder + "/" + kNextSummaryName;
    // The cache names the new file by FileLine(now), so the next KeepReplaced uses it only if this
    // very file is what it replaces. Without keeping.saved, any older cache is removed so that it
    // cannot be matched.
    if (keeping.saved)
        WriteCache(folder, next, SummaryText(*keeping.saved, FileLine(now)));
    else
        ::unlink(next.c_str());
    // Pruning runs only after a version was kept, and it takes its own lock without waiting.
    if (!keeping.keptId.empty())
        Prune(folder, keeping);
    return save;
}

std::string KeepBytesAsVersion(const std::string& accountPath, const VersionSettings& settings,
                               VersionReason reason, std::string_view bytes,
                               const std::optional<std::string>& sideBytes,
                               const std::optional<VersionSummary>& summary, std::string& problem) {
    const std::string target = CanonicalAccountPath(accountPath);
    const std::string folder = VersionsFolderOfCanonical(target, settings);
    const FileAttributes attributes = AttributesOf(target);
    // When the account's attributes are not known, the version's mode is 0600.
    const mode_t mode = attributes.known ? attributes.mode : 0600;
    if (!EnsureFolder(folder, BaseOf(target), mode, problem))
        return {};
    // The lock is waited for and held until the function returns, which covers the summary too.
    FolderLock lock(folder, true);
    std::optional<std::string_view> side;
    if (sideBytes)
        side = *sideBytes;
    // No source and no side path are given, so the given bytes are written rather than linked.
    const std::string id =
        PlaceVersion(folder, reason, std::string(), bytes, std::string(), side, mode, problem);
    if (!id.empty() && summary)
        RememberVersionSummary(folder, id, *summary);
    return id;
}

std::optional<std::string> ReadVersion(const std::string& folder, const std::string& id,
                                       bool imports) {
    // Only an id that parses as a version name is read. Such a name holds no slash, so no file
    // outside the folder can be named.
    if (!ParseVersionName(id))
        return std::nullopt;
    return ReadWhole(folder + "/" + id + (imports ? std::string(kImportsSuffix) : std::string()),
                     kVersionLimit);
}

bool SetVersionPinned(const std::string& folder, const std::string& id, bool pinned) {
    if (!ParseVersionName(id) || !Exists(folder + "/" + id))
        return false;
    const std::string pin = folder + "/." + id + std::string(kPinSuffix);
    // Unpinning a version that is not pinned succeeds.
    if (!pinned)
        return ::unlink(pin.c_str()) == 0 || errno == ENOENT;
    // The pin is an empty marker file; without O_EXCL, pinning twice succeeds.
    const int fd = ::open(pin.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

void RememberVersionSummary(const std::string& folder, const std::string& id,
                            const VersionSummary& summary) {
    if (!ParseVersionName(id))
        return;
    // Written with mode 0600 under the effective user and group. No file line is written, because
    // ListVersions matches the summary by its name.
    WriteFileAtomically(folder + "/." + id + std::string(kSummarySuffix),
                        SummaryText(summary, std::string()),
                        FileAttributes{true, 0600, static_cast<std::uint32_t>(::geteuid()),
                                       static_cast<std::uint32_t>(::getegid())});
}

std::string VersionProblemMessage(const std::string& shownName, const VersionKeeping& keeping) {
    return shownName +
           " was saved, but the version it replaced could not be kept: " + keeping.problem +
           ".\n\nSaving goes on as before; this is said once. Check the versions folder (File > "
           "Versions...) or choose another in Settings > Versions....";
}

std::string PruningHeldMessage(const std::string& shownName, const VersionKeeping& keeping) {
    // The unit follows the measure the hold used: bytes or entries.
    const std::string unit = keeping.heldByBytes ? " bytes" : " entries";
    return "The newest version of " + shownName + " holds " + std::to_string(keeping.newest) +
           unit + ", less than half of the " + std::to_string(keeping.largest) + unit +
           " of a version of the last 30 days.\n\nIn case the account was emptied by mistake, "
           "no older version is removed until the account holds at least half as much again. "
           "File > Versions... lists them all.";
}

} // namespace corvane
