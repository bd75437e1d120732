#include "account/recovery_file.h"

#include "account/account_state.h"
#include "model/atomic_file.h"
#include "model/file_identity.h"
#include "platform/ansi_text.h"
#include "platform/host.h"
#include "statement/account_side_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

constexpr int kMostRecoveries = 9;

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

std::string RecoveryName(const std::string& accountPath, int number) {
    const std::string real = CanonicalAccountPath(accountPath);
    std::string name = FolderOf(real) + "/." + NameOf(real) + ".recover";
    if (number > 1)
        name += "." + std::to_string(number);
    return name;
}

bool IsRegular(const std::string& path, std::time_t* modified = nullptr) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (modified)
        *modified = info.st_mtime;
    return true;
}

bool ReadSmallFile(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bytes.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// A temporary file beside target, readable by the user alone, holding the bytes on disk.
// Empty when it could not be made.
std::string PrivateTemporary(const std::string& target, std::string_view bytes) {
    std::string temp = FolderOf(target) + "/" + SaveTemporaryStem(::getpid()) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // made 0600
    if (fd < 0)
        return {};
    // Locked while it is written, as every save's temporary is, so no other copy takes it for
    // one left by a killed save.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const bool ok = WriteAll(fd, bytes) && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(temp.c_str());
        return {};
    }
    return temp;
}

void SyncFolder(const std::string& path) {
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

std::vector<std::string> RecoveryFilesOf(const std::string& accountPath) {
    std::vector<std::string> found;
    for (int n = 1; n <= kMostRecoveries; ++n)
        if (IsRegular(RecoveryName(accountPath, n)))
            found.push_back(RecoveryName(accountPath, n));
    return found;
}

std::string NextRecoveryPath(const std::string& accountPath, const std::string& except) {
    for (int n = 1; n <= kMostRecoveries; ++n) {
        const std::string name = RecoveryName(accountPath, n);
        struct stat info {};
        if (name == except || ::lstat(name.c_str(), &info) != 0)
            return name;
    }
    return {};
}

bool WritePrivateFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temp = PrivateTemporary(path, bytes);
    if (temp.empty())
        return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

bool KeepUnsavedChanges(AccountState& state) {
    if (!state.modified || state.path.empty())
        return true;
    const std::string path = state.path.str();
    // In the account's own form: an encrypted account's changes are encrypted with its key.
    const std::string bytes = AccountBytes(state);
    struct stat info {};
    if (::lstat(CanonicalAccountPath(path).c_str(), &info) != 0 && errno == ENOENT) {
        // A new account never saved: its own name, unless something appeared there meanwhile
        // (link() never replaces a file).
        const std::string target = CanonicalAccountPath(path);
        const std::string temp = PrivateTemporary(target, bytes);
        if (!temp.empty()) {
            const bool linked = ::link(temp.c_str(), target.c_str()) == 0;
            ::unlink(temp.c_str());
            if (linked) {
                SyncFolder(target);
                return true;
            }
        }
    }
    // The one this window took in, or wrote before (a logout that could not ask, then the end),
    // holds older changes of the same work: it is replaced.
    const std::string recovery = state.recoveredFrom.empty() || !IsRegular(state.recoveredFrom)
                                     ? NextRecoveryPath(path)
                                     : state.recoveredFrom;
    if (recovery.empty() || !WritePrivateFileAtomically(recovery, bytes))
        return false;
    if (state.side.empty())
        ::unlink(RecoverySidePath(recovery).c_str());
    else if (!WritePrivateFileAtomically(RecoverySidePath(recovery),
                                         SealOf(state).seal(SideFileBytes(state.side))))
        return false;
    // Saved later, the account holds these changes: the file is removed then.
    state.recoveredFrom = recovery;
    return true;
}

std::string RecoveryTimeText(std::time_t time) {
    std::tm local{};
    if (!::localtime_r(&time, &local))
        return "an unknown time";
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%04d at %02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    return text;
}

bool OfferRecovery(AccountState& state, Host& host, const PasswordPrompt& prompt,
                   const UnlockPrompt& unlockPrompt) {
    const std::string shown = FileNameToAnsi(ShownName(state));
    for (const std::string& recovery : RecoveryFilesOf(state.path.str())) {
        std::time_t written = 0;
        if (!IsRegular(recovery, &written))
            continue;
        const std::string file = FileNameToAnsi(NameOf(recovery));
        const std::string when = RecoveryTimeText(written);
        const MessageAnswer answer = host.messageBox(
            "Corvane was ended before changes to " + shown + " were saved.  They were kept in " +
                file + " on " + when + ".\n\nOpen " + shown +
                " with those changes?  They are shown as unsaved changes; Save keeps them in the "
                "account.",
            "Recover Changes", MessageButtons::YesNo, MessageIcon::Question);
        if (answer == MessageAnswer::Yes) {
            std::string bytes;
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
            int read = ReadSmallFile(recovery, bytes) ? 1 : 0;
            AccountUnlock unlock{unlockPrompt, state.ageKey};
            const bool encrypted = read == 1 && IsAgeFile(bytes);
            if (encrypted) {
                std::string plain, why;
                const DecryptResult opened = DecryptAccountBytes(bytes, &unlock, plain, why);
                WipeText(bytes);
                bytes = std::move(plain);
                if (opened == DecryptResult::Failed)
                    host.messageBox(why, "Recover Changes", MessageButtons::Ok,
                                    MessageIcon::Warning);
                read = opened == DecryptResult::Opened ? 1 : -1;
            }
            if (read == 1)
                read = ParseAccountBytes(std::move(bytes), entries, balance, password,
                                         protectedFlag, ask, &report);
            WipeText(bytes);
            if (read == 1) {
                if (encrypted) {
                    password.clear();
                    protectedFlag = 1;
                }
                state.ageKey = encrypted ? unlock.key : nullptr;
                SortTheEntries(entries, SortChronological);
                state.entries.clear();
                entries.forEach(
                    [&](const Entry& e) { state.entries.Insert(state.entries.count(), e); });
                state.startingBalance = balance;
                state.password = password;
                state.passwordProtected = protectedFlag;
                state.selection.clear();
                state.undoList.clear();
                state.modified = 1;
                state.recoveredFrom = recovery;
                std::string sideBytes, opened, problem;
                if (ReadSmallFile(RecoverySidePath(recovery), sideBytes) &&
                    SealOf(state).open(sideBytes, opened, problem)) {
                    SideFileRead side = ParseSideFile(opened);
                    if (side.problem.empty())
                        state.side = std::move(side.side);
                }
                if (report.unreadLines > 0)
                    host.messageBox(UnreadLinesMessage(report.unreadLines), "Damaged Account",
                                    MessageButtons::Ok, MessageIcon::Warning);
                return true;
            }
            if (read == 0)
                host.messageBox("The changes kept in " + file +
                                    " could not be read.  The file is left as it is.",
                                "Recover Changes", MessageButtons::Ok, MessageIcon::Warning);
            continue;
        }
        if (host.messageBox("Delete the changes kept in " + file +
                                " for good?\n\nIf you keep them, you are asked again the next "
                                "time you open " +
                                shown + ".",
                            "Recover Changes", MessageButtons::YesNo,
                            MessageIcon::Question) == MessageAnswer::Yes)
            RemoveRecovery(recovery);
    }
    return false;
}

void RecoveryWasSaved(AccountState& state) {
    if (!state.recoveredFrom.empty())
        RemoveRecovery(state.recoveredFrom);
    state.recoveredFrom.clear();
}

} // namespace corvane
