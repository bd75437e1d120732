#include "account/account_guard.h"

#include "platform/host.h"

namespace corvane {

namespace {

constexpr const char* kInUseCaption = "Account In Use";

} // namespace

bool ClaimExistingAccount(AccountGuard& guard, const std::string& path,
                          const std::string& shownName, Host& host) {
    guard.readOnly = false;
    LockHolder holder;
    if (guard.lock.acquire(path, &holder) == AccountLock::Result::HeldByOther) {
        const std::string text =
            shownName + " is in use by another copy of Corvane (" + DescribeHolder(holder) +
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
    guard.identity = TakeFileIdentity(path);
    return true;
}

bool ClaimNewAccount(AccountGuard& guard, const std::string& path, const std::string& shownName,
                     Host& host) {
    guard.readOnly = false;
    LockHolder holder;
    if (guard.lock.acquire(path, &holder) == AccountLock::Result::HeldByOther) {
        host.messageBox(
            "An account named " + shownName + " is already open in another copy of Corvane (" +
                DescribeHolder(holder) + ").\n\nPlease create the new account under another name.",
            kInUseCaption, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // Nothing of the new account is on disk: any file found there at the first save is
    // someone else's.
    guard.identity = FileIdentity{};
    return true;
}

bool MaySave(AccountGuard& guard, const std::string& path, const std::string& shownName,
             Host& host) {
    if (guard.readOnly) {
        host.messageBox(shownName +
                            " was opened read-only because another copy of Corvane is using it, "
                            "so it cannot be saved under its own name.\n\nUse Save As to keep "
                            "your changes in another file.",
                        "Corvane 95", MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    const FileIdentity now = TakeFileIdentity(path);
    // Gone since: writing it again loses nothing.
    if (!now.exists || now == guard.identity)
        return true;
    const std::string text =
        guard.identity.exists
            ? shownName + " was changed by another program since you opened or last saved it."
            : "A file named " + shownName +
                  " has appeared on disk since you started this account; this window did not "
                  "write it.";
    enum { Overwrite, Cancel };
    const int answer = host.askChoice(
        text + "\n\nOverwrite it with your version, or cancel and keep your changes here?\n\n"
               "Cancel writes nothing, so both versions are kept; Save As can then store yours "
               "under another name.",
        "File Changed on Disk", {"&Overwrite", "Cancel"}, Cancel, Cancel, MessageIcon::Warning);
    return answer == Overwrite;
}

bool ClaimSaveAsTarget(AccountLock& newLock, const std::string& path, const std::string& title,
                       Host& host) {
    LockHolder holder;
    if (newLock.acquire(path, &holder) != AccountLock::Result::HeldByOther)
        return true;
    host.messageBox(title + " is in use by another copy of Corvane (" + DescribeHolder(holder) +
                        ").\n\nPlease save this account under another name.",
                    kInUseCaption, MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

void NoteSaved(AccountGuard& guard, const std::string& path) {
    guard.identity = TakeFileIdentity(path);
    // Opened anyway beside another copy that has since closed it: the lock is free again.
    if (!guard.lock.held() && !guard.readOnly)
        guard.lock.acquire(path);
}

} // namespace corvane
