/*
 * Decides whether an account window may open, take over or save an account file, and asks the user
 * when another copy of Corvane or another program gets in the way. An AccountGuard carries the
 * state for one window: its lock, the read-only and links-accepted flags, and the identity and
 * attributes of the file as last opened or saved. The Claim functions set that state when an
 * account is opened or created. MaySave, which goes through MayOverwrite and then
 * MaySeparateLinks, checks the file against that state before each save. NoteSaved records the new
 * file after a write, and ReportOwnerChange tells the user if the write could not keep the file's
 * owner or group.
 */
#include "account/account_guard.h"

#include "platform/ansi_text.h"
#include "platform/host.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace corvane {

namespace {

constexpr const char* kInUseCaption = "Account In Use";

std::string HolderText(const LockHolder& holder) {
    return FileNameToAnsi(DescribeHolder(holder));
}

// Looks the uid up with getpwuid_r, using the size sysconf suggests, or 16384 bytes when sysconf
// gives no positive size. When the lookup fails or the name is empty, it returns the number
// itself, for example "1000".
std::string UserName(std::uint32_t uid) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return FileNameToAnsi(found->pw_name);
    return std::to_string(uid);
}

// Works the same way as UserName, but for groups, and falls back to the numeric gid.
std::string GroupName(std::uint32_t gid) {
    long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->gr_name && *found->gr_name)
        return FileNameToAnsi(found->gr_name);
    return std::to_string(gid);
}

} // namespace

// Both flags are reset first, so nothing carries over from an account this guard held before. Only
// a lock held by another copy leads to a question. The first answer opens the account read-only,
// the second opens it without the lock, and any other answer returns false.
bool ClaimExistingAccount(AccountGuard& guard, const std::string& path,
                          const std::string& shownName, Host& host) {
    guard.readOnly = false;
    guard.linksAccepted = false;
    LockHolder holder;
    if (guard.lock.acquire(path, &holder) == AccountLock::Result::HeldByOther) {
        const std::string text =
            FileNameToAnsi(shownName) + " is in use by another copy of Corvane (" +
            HolderText(holder) +
            ").\n\nOpen it read-only? You can then keep changes only with Save As.\n\nIf you "
            "open it anyway and both copies save, one copy's changes can overwrite the "
            "other's.";
        enum { ReadOnly, Anyway, Cancel };
        switch (host.askChoice(text, kInUseCaption, {"Open &Read-Only", "Open &Anyway", "Cancel"},
                               ReadOnly, Cancel, MessageIcon::Warning)) {
        case ReadOnly:
            guard.readOnly = true;
            break;
        case Anyway:
            break;
        default:
            return false;
        }
    }
    // The file is recorded even when it is opened read-only or anyway, so that MayOverwrite can
    // tell later whether another program has changed it.
    guard.identity = TakeFileIdentity(path);
    guard.attributes = AttributesOf(path);
    return true;
}

// A new account has nothing to read, so a lock held by another copy means refusal, with no
// read-only choice.
bool ClaimNewAccount(AccountGuard& guard, const std::string& path, const std::string& shownName,
                     Host& host) {
    guard.readOnly = false;
    guard.linksAccepted = false;
    LockHolder holder;
    if (guard.lock.acquire(path, &holder) == AccountLock::Result::HeldByOther) {
        host.messageBox("An account named " + FileNameToAnsi(shownName) +
                            " is already open in another copy of Corvane (" + HolderText(holder) +
                            ").\n\nPlease create the new account under another name.",
                        kInUseCaption, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // Nothing of the new account is on disk: any file found there at the first save is
    // someone else's. The account's file will be its owner's alone.
    guard.identity = FileIdentity{};
    guard.attributes = FileAttributes{};
    return true;
}

// A read-only guard never saves under its own name. Any other save goes on to the disk and link
// checks.
bool MaySave(AccountGuard& guard, const std::string& path, const std::string& shownName,
             Host& host) {
    if (guard.readOnly) {
        host.messageBox(FileNameToAnsi(shownName) +
                            " was opened read-only because another copy of Corvane is using it, "
                            "so it cannot be saved under its own name.\n\nUse Save As to keep "
                            "your changes in another file.",
                        "Corvane 95", MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    return MayOverwrite(guard, path, shownName, host);
}

bool MayOverwrite(AccountGuard& guard, const std::string& path, const std::string& shownName,
                  Host& host) {
    // If the file is missing now, or is the same file this guard recorded, there is no question. A
    // differing file gets one of two texts: the file was changed, when the guard had recorded one,
    // or a file appeared, for a new account that never wrote one. Only Overwrite goes on.
    const FileIdentity now = TakeFileIdentity(path);
    // Gone since: writing it again loses nothing.
    if (now.exists && now != guard.identity) {
        const std::string name = FileNameToAnsi(shownName);
        const std::string text =
            guard.identity.exists
                ? name + " was changed by another program since you opened or last saved it."
                : "A file named " + name +
                      " has appeared on disk since you started this account; this window did "
                      "not write it.";
        enum { Overwrite, Cancel };
        const int answer = host.askChoice(
            text + "\n\nOverwrite it with your version, or cancel and keep your changes here?\n\n"
                   "Cancel writes nothing, so both versions are kept; Save As can then store "
                   "yours under another name.",
            "File Changed on Disk", {"&Overwrite", "Cancel"}, Cancel, Cancel, MessageIcon::Warning);
        if (answer != Overwrite)
            return false;
    }
    return MaySeparateLinks(guard.linksAccepted, path, shownName, host);
}

// Returns true without asking when the user already accepted, when stat fails, when the path is
// not a regular file, or when it has only one link. For example, st_nlink 3 gives others 2, so the
// text reads "2 other names" and "names keep". A Save answer sets accepted, so the same guard does
// not ask again.
bool MaySeparateLinks(bool& accepted, const std::string& path, const std::string& shownName,
                      Host& host) {
    struct stat st {};
    if (accepted || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink <= 1)
        return true;
    const auto others = static_cast<unsigned long long>(st.st_nlink - 1);
    const std::string text =
        FileNameToAnsi(shownName) + " has " +
        (others == 1 ? std::string("another name") : std::to_string(others) + " other names") +
        " in the file system (a hard link).\n\nSaving gives this name a new file of its own: "
        "the other " +
        (others == 1 ? "name keeps" : "names keep") +
        " the version on disk now and will not show your changes.\n\nSave anyway?";
    enum { Save, Cancel };
    if (host.askChoice(text, "Linked File", {"&Save", "Cancel"}, Save, Cancel,
                       MessageIcon::Warning) != Save)
        return false;
    accepted = true;
    return true;
}

// Any lock result other than HeldByOther counts as success. The lock belongs to the caller,
// separate from any guard.
bool ClaimSaveAsTarget(AccountLock& newLock, const std::string& path, const std::string& title,
                       Host& host) {
    LockHolder holder;
    if (newLock.acquire(path, &holder) != AccountLock::Result::HeldByOther)
        return true;
    host.messageBox(FileNameToAnsi(title) + " is in use by another copy of Corvane (" +
                        HolderText(holder) + ").\n\nPlease save this account under another name.",
                    kInUseCaption, MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

// Says nothing unless the save wrote the file and lost its owner or group. If only the uid
// changed, lost reads "owner" and the group parts are skipped. If both changed, each side reads
// "user X and group Y".
void ReportOwnerChange(const AtomicSave& save, const std::string& shownName, Host& host) {
    if (!save.written || save.ownerKept)
        return;
    const bool owner = save.uid != save.wanted.uid;
    const bool group = save.gid != save.wanted.gid;
    std::string lost = owner && group ? "owner and group" : owner ? "owner" : "group";
    std::string before, after;
    if (owner) {
        before = "user " + UserName(save.wanted.uid);
        after = "user " + UserName(save.uid);
    }
    if (group) {
        before += (owner ? " and group " : "group ") + GroupName(save.wanted.gid);
        after += (owner ? " and group " : "group ") + GroupName(save.gid);
    }
    host.messageBox(FileNameToAnsi(shownName) + " was saved, but its " + lost +
                        " could not be kept: it belonged to " + before + " and now belongs to " +
                        after +
                        ".\n\nOthers who shared the file may no longer be able to open it; the "
                        "file's owner or the administrator can give it back.",
                    "Corvane 95", MessageButtons::Ok, MessageIcon::Warning);
}

// Recording the file just written keeps the next MayOverwrite from taking this window's own save
// for someone else's change.
void NoteSaved(AccountGuard& guard, const std::string& path) {
    guard.identity = TakeFileIdentity(path);
    guard.attributes = AttributesOf(path);
    guard.lock.saved(path);
    // Opened anyway beside another copy that has since closed it: the lock is free again.
    if (!guard.lock.held() && !guard.readOnly)
        guard.lock.acquire(path);
}

} // namespace corvane
