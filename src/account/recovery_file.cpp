/*
 * Keeps an account's unsaved changes in a hidden recovery file when the program ends, and offers
 * them back when the account is next opened. KeepUnsavedChanges writes a header describing the
 * account's origin, then the account bytes, under a recovery name beside the account or in the
 * data folder, with the imports and reconcile data in a side file. OfferRecovery finds those
 * files, parses them, asks WhyACopy whether they may come in as the account's own changes or only
 * as a read-only copy, and loads them. state.recoveredFrom ties the two together: a later save or
 * discard deletes that file.
 */
#include "account/recovery_file.h"

#include "account/account_state.h"
#include "model/atomic_file.h"
#include "model/file_identity.h"
#include "model/text_stream.h"
#include "platform/ansi_text.h"
#include "platform/host.h"
#include "statement/account_side_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// Recovery names run from 1, which has no number suffix, to this count, in each folder searched.
constexpr int kMostRecoveries = 9;
// First line of every recovery file; bytes without it are read as a bare account with no origin.
constexpr std::string_view kRecoveryMagic = "corvane-recovery 1";

// "/a/b" gives "/a", "/b" gives "/", and "b" gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What was imported and reconciled since the last save goes beside the recovery, in the list's
// own format: without it a recovered import would be offered again as new lines.
std::string RecoverySidePath(const std::string& recovery) {
    return recovery + std::string(kSideFileSuffix);
}

void RemoveRecovery(const std::string& recovery) {
    ::unlink(recovery.c_str());
    ::unlink(RecoverySidePath(recovery).c_str());
}

std::string RecoveryNameIn(const std::string& folder, const std::string& accountName, int number) {
    // The root folder is dropped so "/" does not give "//.name.recover"; numbers 2 to 9 add ".2"
    // to ".9", and 1 adds nothing.
    std::string name = (folder == "/" ? std::string() : folder) + "/." + accountName + ".recover";
    if (number > 1)
        name += "." + std::to_string(number);
    return name;
}

std::string RecoveryName(const std::string& accountPath, int number) {
    // Built from the canonical path, so different spellings of one account share its recovery
    // names.
    const std::string real = CanonicalAccountPath(accountPath);
    return RecoveryNameIn(FolderOf(real), NameOf(real), number);
}

// The data folder as given ("dir/" or "dir"), as a path to resolve.
std::string DataFolderPath(const std::string& dataFolder) {
    std::string folder = dataFolder;
    // Trailing slashes go but a lone "/" is kept: "dir//" becomes "dir", "/" stays "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool IsRegular(const std::string& path, std::time_t* modified = nullptr) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link under a recovery name counts as not there.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (modified)
        *modified = info.st_mtime;
    return true;
}

// A temporary file beside target, readable by the user alone, holding the bytes on disk.
// Empty when it could not be made.
std::string PrivateTemporary(const std::string& target, std::string_view bytes) {
    // Made in the target's folder so the later rename or link stays on one file system.
    std::string temp = FolderOf(target) + "/" + SaveTemporaryStem(::getpid()) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // made 0600
    if (fd < 0)
        return {};
    // Locked while it is written, as every save's temporary is, so no other copy takes it for
    // one left by a killed save.
    ::flock(fd, LOCK_EX | LOCK_NB);
    // A failed write, mode change, fsync or close removes the temporary and returns empty, so no
    // caller renames or links a partly written file.
    const bool ok = WriteAll(fd, bytes) && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(temp.c_str());
        return {};
    }
    return temp;
}

void SyncFolder(const std::string& path) {
    // After a rename or link, syncing the folder makes the new name itself durable; a folder that
    // cannot be opened is skipped silently.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

std::string RecoveryFileBytes(const RecoveryOrigin& origin, std::string_view account) {
    // The digest covers only the account bytes, and ParseRecoveryFile checks it against the
    // "bytes" line.
    ContentDigest digest;
    digest.add(account);
    const FileIdentity& id = origin.account;
    std::string bytes = std::string(kRecoveryMagic) + "\n";
    // The length comes first so a path holding spaces or newlines reads back exactly.
    bytes += "path " + std::to_string(origin.accountPath.size()) + " " + origin.accountPath + "\n";
    bytes += "account " + std::to_string(id.exists ? 1 : 0) + " " + std::to_string(id.size) + " " +
             std::to_string(id.modifiedNs) + " " + std::to_string(id.digest) + "\n";
    bytes += "read-only " + std::to_string(origin.readOnly ? 1 : 0) + "\n";
    bytes += "entries " + std::to_string(origin.entries) + "\n";
    bytes +=
        "bytes " + std::to_string(account.size()) + " " + std::to_string(digest.finish()) + "\n";
    // The account bytes follow the header unchanged and run to the end of the file.
    bytes += account;
    return bytes;
}

namespace {

// Reads the lines about the origin, field by field; false at the first thing out of place.
class OriginReader {
public:
    explicit OriginReader(std::string_view bytes) : m_rest(bytes) {}

    // Matches expected exactly at the front and consumes it; on a mismatch nothing is consumed.
    bool word(std::string_view expected) {
        if (!m_rest.starts_with(expected))
            return false;
        m_rest.remove_prefix(expected.size());
        return true;
    }
    bool number(std::uint64_t& value) {
        std::size_t digits = 0;
        value = 0;
        while (digits < m_rest.size() && m_rest[digits] >= '0' && m_rest[digits] <= '9') {
            const auto digit = static_cast<std::uint64_t>(m_rest[digits] - '0');
            // Checked before multiplying: with value 1844674407370955161 and digit 6, (UINT64_MAX
            // - 6) / 10 is 1844674407370955160, so the value is refused.
            if (value > (UINT64_MAX - digit) / 10) // more than any 64-bit number
                return false;
            value = value * 10 + digit;
            ++digits;
        }
        m_rest.remove_prefix(digits);
        // Zero digits fail, so an empty field or a sign alone is refused; leading zeros are
        // accepted.
        return digits > 0;
    }
    bool signedNumber(std::int64_t& value) {
        const bool negative = word("-");
        std::uint64_t magnitude = 0;
        // The magnitude is capped at INT64_MAX, so INT64_MIN itself cannot be read, and "-0" reads
        // as 0.
        if (!number(magnitude) || magnitude > static_cast<std::uint64_t>(INT64_MAX))
            return false;
        value =
            negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        return true;
    }
    bool flag(bool& value) {
        std::uint64_t n = 0;
        // Only the values 0 and 1 pass.
        if (!number(n) || n > 1)
            return false;
        value = n == 1;
        return true;
    }
    bool text(std::size_t length, std::string& value) {
        // Takes exactly length bytes, newlines included, and fails rather than reading past the
        // end.
        if (length > m_rest.size())
            return false;
        value.assign(m_rest.substr(0, length));
        m_rest.remove_prefix(length);
        return true;
    }
    std::string_view rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

bool ReadOrigin(OriginReader& in, RecoveryOrigin& origin, std::uint64_t& size,
                std::uint64_t& digest) {
    std::uint64_t pathLength = 0;
    std::uint64_t fileDigest = 0;
    bool exists = false;
    // Every field must come in the order RecoveryFileBytes writes them, with exactly one space or
    // newline between; the chain stops at the first mismatch and may leave origin partly filled.
    // Paths over 4096 bytes are refused.
    if (!(in.word(kRecoveryMagic) && in.word("\npath ") && in.number(pathLength) &&
          pathLength <= 4096 && in.word(" ") && in.text(pathLength, origin.accountPath) &&
          in.word("\naccount ") && in.flag(exists) && in.word(" ") &&
          in.signedNumber(origin.account.size) && in.word(" ") &&
          in.signedNumber(origin.account.modifiedNs) && in.word(" ") && in.number(fileDigest) &&
          in.word("\nread-only ") && in.flag(origin.readOnly) && in.word("\nentries ") &&
          in.signedNumber(origin.entries) && in.word("\nbytes ") && in.number(size) &&
          in.word(" ") && in.number(digest) && in.word("\n")))
        return false;
    origin.account.exists = exists;
    // The file records no separate readable flag; it is taken to follow exists.
    origin.account.readable = exists;
    origin.account.digest = fileDigest;
    return true;
}

} // namespace

RecoveryContent ParseRecoveryFile(std::string_view bytes) {
    RecoveryContent content;
    // Until a header is read, the whole input is the account, so a file with no magic line comes
    // back with hasOrigin false and all its bytes.
    content.account = bytes;
    OriginReader in(bytes);
    std::uint64_t size = 0;
    std::uint64_t digest = 0;
    if (!bytes.starts_with(kRecoveryMagic) || !ReadOrigin(in, content.origin, size, digest))
        return content;
    content.hasOrigin = true;
    content.account = in.rest();
    // A shorter body keeps what is there and a longer one is cut to the recorded size; either way
    // it is marked not whole and the digest is not checked.
    if (content.account.size() != size) {
        content.whole = false;
        content.account =
            content.account.substr(0, std::min<std::uint64_t>(size, in.rest().size()));
        return content;
    }
    ContentDigest check;
    check.add(content.account);
    // The right length with the wrong digest gives whole false with the full body kept.
    content.whole = check.finish() == digest;
    return content;
}

namespace {

// The first lines of a recovery file; enough to read its origin without reading it all.
bool ReadOriginOf(const std::string& recovery, RecoveryOrigin& origin) {
    // O_NOFOLLOW refuses a symbolic link and O_NONBLOCK keeps open from waiting on a FIFO; fstat
    // then rejects anything that is not a regular file before reading.
    const int fd = ::open(recovery.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // One read of up to 8192 bytes, enough for the longest path ReadOrigin accepts plus the other
    // header lines; a header cut by a short read makes ReadOrigin fail.
    std::string head(8192, '\0');
    struct stat info {};
    ssize_t n = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        n = ::read(fd, head.data(), head.size());
    ::close(fd);
    if (n <= 0)
        return false;
    head.resize(static_cast<std::size_t>(n));
    OriginReader in(head);
    std::uint64_t size = 0;
    std::uint64_t digest = 0;
    return ReadOrigin(in, origin, size, digest);
}

// Accepts ".name.recover" and ".name.recover.2" to ".9", the names RecoveryNameIn makes;
// ".recover.1" and ".recover.10" are refused.
bool IsRecoveryName(const std::string& name, const std::string& accountName) {
    const std::string stem = "." + accountName + ".recover";
    if (name == stem)
        return true;
    return name.size() == stem.size() + 2 && name.starts_with(stem) && name[stem.size()] == '.' &&
           name.back() >= '2' && name.back() <= '9';
}

} // namespace

std::vector<std::string> RecoveryFilesOf(const std::string& accountPath,
                                         const std::string& dataFolder) {
    std::vector<std::string> found;
    const std::string real = CanonicalAccountPath(accountPath);
    // Names beside the account are taken on their presence alone, without reading their origin.
    for (int n = 1; n <= kMostRecoveries; ++n)
        if (IsRegular(RecoveryName(accountPath, n)))
            found.push_back(RecoveryName(accountPath, n));
    if (dataFolder.empty())
        return found;
    const std::string data = CanonicalAccountPath(DataFolderPath(dataFolder));
    // When the data folder is the account's own folder, its names were just checked, so they are
    // not added twice.
    if (data == FolderOf(real))
        return found;
    for (int n = 1; n <= kMostRecoveries; ++n) {
        const std::string name = RecoveryNameIn(data, NameOf(real), n);
        RecoveryOrigin origin;
        // In the data folder a file is taken only when its recorded path is this account's
        // canonical path, since accounts of one name in different folders share names there.
        if (IsRegular(name) && ReadOriginOf(name, origin) && origin.accountPath == real)
            found.push_back(name);
    }
    return found;
}

// Lists recoveries in the data folder whose accounts live elsewhere, each paired with its recorded
// account path, sorted by recovery path.
std::vector<std::pair<std::string, std::string>>
RecoveriesKeptApart(const std::string& dataFolder) {
    std::vector<std::pair<std::string, std::string>> found;
    const std::string data = CanonicalAccountPath(DataFolderPath(dataFolder));
    DIR* dir = ::opendir(data.c_str());
    if (!dir)
        return found;
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        // A cheap filter before reading: the shortest possible match, ".x.recover", is 10
        // characters.
        if (name.size() < 10 || name[0] != '.' || name.find(".recover") == std::string::npos)
            continue;
        const std::string path = data + "/" + name;
        RecoveryOrigin origin;
        if (!IsRegular(path) || !ReadOriginOf(path, origin) ||
            FolderOf(origin.accountPath) == data ||
            !IsRecoveryName(name, NameOf(origin.accountPath)))
            continue;
        found.emplace_back(path, origin.accountPath);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

bool WritePrivateFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temp = PrivateTemporary(path, bytes);
    if (temp.empty())
        return false;
    // rename replaces any file at path in one step, so a reader sees either the old bytes or the
    // new, never a mix.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

namespace {

// Writes the bytes under the first free recovery name in folder, claimed by link(), which never
// replaces a file: two copies ended at once each get a name of their own. Empty when none could
// be written.
std::string ClaimRecoveryName(const std::string& folder, const std::string& accountName,
                              std::string_view bytes) {
    // The temporary is written once and linked under each name tried; the claimed name stays as a
    // hard link after the temporary is removed.
    const std::string temp = PrivateTemporary(RecoveryNameIn(folder, accountName, 1), bytes);
    if (temp.empty())
        return {};
    std::string claimed;
    for (int n = 1; n <= kMostRecoveries && claimed.empty(); ++n) {
        const std::string name = RecoveryNameIn(folder, accountName, n);
        if (::link(temp.c_str(), name.c_str()) == 0)
            claimed = name;
        else if (errno != EEXIST)
            break;
    }
    ::unlink(temp.c_str());
    if (!claimed.empty())
        SyncFolder(claimed);
    return claimed;
}

// Whether recovery is one of the names the account's recoveries take (beside it or in the
// data folder): one of another account is never written with this one's changes.
bool BelongsTo(const std::string& recovery, const std::string& accountPath,
               const std::string& dataFolder) {
    const std::string real = CanonicalAccountPath(accountPath);
    // With no data folder given, the second folder is an empty string, which the inner loop skips.
    for (const std::string& folder :
         {FolderOf(real),
          dataFolder.empty() ? std::string() : CanonicalAccountPath(DataFolderPath(dataFolder))})
        for (int n = 1; !folder.empty() && n <= kMostRecoveries; ++n)
            if (recovery == RecoveryNameIn(folder, NameOf(real), n))
                return true;
    return false;
}

} // namespace

bool KeepUnsavedChanges(AccountState& state, const std::string& dataFolder) {
    // Nothing to keep counts as success: no changes, or a window with no path.
    if (!state.modified || state.path.empty())
        return true;
    const std::string path = state.path.str();
    const std::string real = CanonicalAccountPath(path);
    // In the account's own form: an encrypted account's changes are encrypted with its key.
    const std::string account = AccountBytes(state);
    struct stat info {};
    // Only a missing account (ENOENT) takes this path; any other lstat failure goes on to a
    // recovery file.
    if (::lstat(real.c_str(), &info) != 0 && errno == ENOENT) {
        // A new account never saved: its own name, unless something appeared there meanwhile
        // (link() never replaces a file).
        const std::string temp = PrivateTemporary(real, account);
        if (!temp.empty()) {
            // link fails when something now exists there, and the changes then go to a recovery
            // file like any other.
            const bool linked = ::link(temp.c_str(), real.c_str()) == 0;
            ::unlink(temp.c_str());
            if (linked) {
                SyncFolder(real);
                return true;
            }
        }
    }
    RecoveryOrigin origin;
    origin.accountPath = real;
    origin.account = state.guard.identity;
    origin.readOnly = state.guard.readOnly;
    origin.entries = state.entries.count();
    const std::string bytes = RecoveryFileBytes(origin, account);
    // The one this window took in, or wrote before (a logout that could not ask, then the end),
    // holds older changes of the same work: it is replaced. One of the window's earlier file
    // (before Save As) is not this file's.
    std::string recovery;
    // The earlier file is reused only while it is still a regular file under one of this account's
    // recovery names; a failed rewrite falls back to claiming a new name.
    if (!state.recoveredFrom.empty() && IsRegular(state.recoveredFrom) &&
        BelongsTo(state.recoveredFrom, path, dataFolder) &&
        WritePrivateFileAtomically(state.recoveredFrom, bytes))
        recovery = state.recoveredFrom;
    if (recovery.empty())
        recovery = ClaimRecoveryName(FolderOf(real), NameOf(real), bytes);
    if (recovery.empty() && !dataFolder.empty())
        recovery = ClaimRecoveryName(CanonicalAccountPath(DataFolderPath(dataFolder)), NameOf(real),
                                     bytes);
    if (recovery.empty())
        return false;
    // Saved later, the account holds these changes: the file is removed then.
    state.recoveredFrom = recovery;
    // An empty side removes any side file left there, so a recovery never picks up an older one; a
    // side file that cannot be written makes this report failure even though the recovery itself
    // was written.
    if (state.side.empty())
        ::unlink(RecoverySidePath(recovery).c_str());
    else if (!WritePrivateFileAtomically(RecoverySidePath(recovery),
                                         SealOf(state).seal(SideFileBytes(state.side))))
        return false;
    return true;
}

std::string RecoveryTimeText(std::time_t time) {
    std::tm local{};
    if (!::localtime_r(&time, &local))
        return "an unknown time";
    char text[64];
    // Month and day without padding, a four-digit year, and the time on a 24-hour clock with
    // two-digit hours and minutes.
    std::snprintf(text, sizeof text, "%d/%d/%04d at %02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    return text;
}

namespace {

// Why a recovery is offered only as a copy; empty when it may come in as the account's own
// unsaved changes.
std::string WhyACopy(const RecoveryContent& content, const std::string& accountPath,
                     const std::string& shown) {
    // Checked in order (no header, made read-only, account changed since), and the first that
    // holds gives the reason.
    if (!content.hasOrigin)
        return "Which version of " + shown +
               " they were made from is not known, so they are not offered as its unsaved "
               "changes.";
    if (content.origin.readOnly)
        return "They were made in a window that had " + shown +
               " open read-only while another window or copy of Corvane had it open, so they "
               "are not the account's own changes.";
    const FileIdentity now = TakeFileIdentity(CanonicalAccountPath(accountPath));
    const FileIdentity& then = content.origin.account;
    // Any difference in existence, size, modification time or digest counts, so an account with
    // the same bytes but a newer time still forces a copy.
    if (now.exists != then.exists || now.size != then.size || now.modifiedNs != then.modifiedNs ||
        now.digest != then.digest)
        return shown +
               " has been changed since they were made, so they are not offered as its unsaved "
               "changes: taken in as such, saving them would undo that later change.";
    return {};
}

// What reading a recovery left out, or "" when nothing was.
std::string LostText(const RecoveryContent& content, std::int32_t read, std::int32_t unread,
                     const std::string& file) {
    // Damage is reported only for a file with a header: a body that is short or fails its digest,
    // or fewer entries read than recorded.
    if (content.hasOrigin && (!content.whole || read < content.origin.entries)) {
        // Capped at the recorded count: 7 read of 10 recorded says "7 of its 10 entries".
        const std::int64_t kept = std::min<std::int64_t>(read, content.origin.entries);
        return file + " is damaged or cut short: " + std::to_string(kept) + " of its " +
               std::to_string(content.origin.entries) +
               (content.origin.entries == 1 ? " entry" : " entries") +
               " could be read and are shown; the rest are lost.";
    }
    // Otherwise only the lines the parser skipped are reported, and none when that count is zero.
    if (unread == 0)
        return {};
    return std::to_string(unread) + (unread == 1 ? " line" : " lines") + " of " + file +
           " could not be read and " + (unread == 1 ? "is" : "are") +
           " left out; the entries that could be read are shown.";
}

} // namespace

bool OfferRecovery(AccountState& state, Host& host, const PasswordPrompt& prompt,
                   const std::string& dataFolder, const UnlockPrompt& unlockPrompt) {
    const std::string shown = FileNameToAnsi(ShownName(state));
    // Each recovery is offered in turn until one is taken in; one refused, kept or unreadable
    // moves on to the next.
    for (const std::string& recovery : RecoveryFilesOf(state.path.str(), dataFolder)) {
        std::time_t written = 0;
        if (!IsRegular(recovery, &written))
            continue;
        const std::string file = FileNameToAnsi(NameOf(recovery));
        const std::string when = RecoveryTimeText(written);
        // Read as an account is read: a huge file is refused before anything is read.
        std::string bytes;
        FileReadResult result = FileReadResult::Failed;
        // Running out of memory while reading is treated like an oversized file.
        try {
            result = ReadRegularFile(recovery, bytes);
        } catch (const std::bad_alloc&) {
            result = FileReadResult::TooLarge;
        }
        if (result == FileReadResult::TooLarge) {
            host.messageBox(file + " beside " + shown +
                                " is far larger than any account, so it cannot hold changes "
                                "Corvane kept.  The file is left as it is.",
                            "Recover Changes", MessageButtons::Ok, MessageIcon::Warning);
            continue;
        }
        const RecoveryContent content = ParseRecoveryFile(bytes);
        const std::string why = WhyACopy(content, state.path.str(), shown);
        const std::string kept = "Corvane was ended before changes to " + shown +
                                 " were saved.  They were kept in " + file + " on " + when + ".";
        const MessageAnswer answer =
            why.empty()
                ? host.messageBox(kept + "\n\nOpen " + shown +
                                      " with those changes?  They are shown as unsaved "
                                      "changes; Save keeps them in the account.",
                                  "Recover Changes", MessageButtons::YesNo, MessageIcon::Question)
                : host.messageBox(kept + "\n\n" + why +
                                      "\n\nOpen them as a copy?  The window "
                                      "then shows them read-only, apart from "
                                      "the account; Save As keeps them in a "
                                      "file of their own.",
                                  "Recover Changes", MessageButtons::YesNo, MessageIcon::Question);
        if (answer == MessageAnswer::Yes) {
            DLL<Entry> entries;
            Cents balance = 0;
            std::string password;
            int protectedFlag = 0;
            AccountReadReport report;
            // The password may have been changed before the end; the one typed for the account
            // opens the recovery when it is the same.
            const std::string typed = state.passwordProtected ? state.password.str() : "";
            auto ask = [&](const std::string& stored) {
                return !typed.empty() && stored == typed ? 1 : prompt(stored);
            };
            // 1 means reading may go on, 0 that the file could not be read or parsed, and -1 that
            // decryption did not open it.
            int read = result == FileReadResult::Read ? 1 : 0;
            std::string accountBytes(content.account);
            AccountUnlock unlock{unlockPrompt, state.ageKey};
            const bool encrypted = read == 1 && IsAgeFile(accountBytes);
            if (encrypted) {
                std::string plain, failure;
                const DecryptResult opened =
                    DecryptAccountBytes(accountBytes, &unlock, plain, failure);
                // The encrypted bytes are wiped before plain, the decrypted account, takes their
                // place.
                WipeText(accountBytes);
                accountBytes = std::move(plain);
                if (opened == DecryptResult::Failed)
                    host.messageBox(failure, "Recover Changes", MessageButtons::Ok,
                                    MessageIcon::Warning);
                read = opened == DecryptResult::Opened ? 1 : -1;
            }
            if (read == 1)
                read = ParseAccountBytes(std::move(accountBytes), entries, balance, password,
                                         protectedFlag, ask, &report);
            WipeText(accountBytes);
            WipeText(bytes);
            if (read == 1) {
                if (encrypted) {
                    // An encrypted account is protected by its key instead: the stored password is
                    // dropped and the protected flag set.
                    password.clear();
                    protectedFlag = 1;
                }
                state.ageKey = encrypted ? unlock.key : nullptr;
                // Sorted by date first, then inserted into the state's list in that order.
                SortTheEntries(entries, SortChronological);
                state.entries.clear();
                entries.forEach(
                    [&](const Entry& e) { state.entries.Insert(state.entries.count(), e); });
                state.startingBalance = balance;
                state.password = password;
                state.passwordProtected = protectedFlag;
                state.selection.clear();
                state.undoList.clear();
                state.importUndo.reset();
                state.reconcileUndo = {};
                state.modified = 1;
                // Kept so the next KeepUnsavedChanges rewrites this file and a save removes it.
                state.recoveredFrom = recovery;
                // What was imported goes with the entries it names: the copy's list never
                // becomes the account's unless the copy is saved over it.
                state.side = AccountSideFile{};
                std::string sideBytes, opened, problem;
                // A side file that is missing or fails to open leaves the side empty.
                if (ReadWholeFile(RecoverySidePath(recovery), sideBytes) &&
                    SealOf(state).open(sideBytes, opened, problem)) {
                    SideFileRead side = ParseSideFile(opened);
                    // A side file with any problem is dropped as a whole.
                    if (side.problem.empty())
                        state.side = std::move(side.side);
                }
                if (!why.empty()) {
                    // A copy: the account's own file is not this window's to write any more.
                    state.guard.readOnly = true;
                    state.guard.lock.release();
                    state.recoveredCopy = true;
                }
                if (const std::string lost =
                        LostText(content, entries.count(), report.unreadLines, file);
                    !lost.empty())
                    host.messageBox(lost, "Damaged Account", MessageButtons::Ok,
                                    MessageIcon::Warning);
                return true;
            }
            // A decryption that did not open (-1) gets no message here; a failure already had its
            // own above.
            if (read == 0)
                host.messageBox("The changes kept in " + file +
                                    " could not be read.  The file is left as it is.",
                                "Recover Changes", MessageButtons::Ok, MessageIcon::Warning);
            continue;
        }
        // Reached only when the first question was answered No; Yes removes the recovery and its
        // side file.
        if (host.messageBox("Delete the changes kept in " + file +
                                " for good?\n\nIf you keep them, you are asked again the next "
                                "time you open " +
                                shown + ".",
                            "Recover Changes", MessageButtons::YesNo,
                            MessageIcon::Question) == MessageAnswer::Yes)
            RemoveRecovery(recovery);
    }
    // None was taken in, so the account opens as it is on disk.
    return false;
}

void RecoveryWasSaved(AccountState& state) {
    // Removes the recovery file and the side file beside it.
    if (!state.recoveredFrom.empty())
        RemoveRecovery(state.recoveredFrom);
    state.recoveredFrom.clear();
}

void RecoveryWasDiscarded(AccountState& state) {
    // Discarding also deletes the kept changes, exactly as saving does.
    RecoveryWasSaved(state);
}

} // namespace corvane
