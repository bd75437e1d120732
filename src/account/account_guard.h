#pragma once

#include "model/account_lock.h"
#include "model/file_identity.h"

#include <string>

namespace corvane {

class Host;

// Keeps one account's file safe from a second writer: the lock that tells other copies of the
// program the account is open, the file as this window last read or wrote it, and whether the
// window may write it at all. With one window of one copy it is invisible.
struct AccountGuard {
    AccountLock lock;
    FileIdentity identity;
    bool readOnly = false;
};

// Before an existing account is read: takes its lock. When another running copy holds it, asks
// whether to open the account read-only, open it anyway, or not at all; false when the user
// cancelled. Notes the file as it is before it is read.
bool ClaimExistingAccount(AccountGuard& guard, const std::string& path,
                          const std::string& shownName, Host& host);

// A new account: takes the lock of the file it will be saved to. False, after a message, when
// another copy holds it. A file that appears there later is not overwritten without asking.
bool ClaimNewAccount(AccountGuard& guard, const std::string& path, const std::string& shownName,
                     Host& host);

// Before Save writes the account's own file: false (nothing may be written) when the window
// is read-only, or when the file was changed by something else since it was read or saved and
// the user keeps that version.
bool MaySave(AccountGuard& guard, const std::string& path, const std::string& shownName,
             Host& host);

// Before Save As writes another file: locks it into newLock. False, after a message, when
// another copy holds it.
bool ClaimSaveAsTarget(AccountLock& newLock, const std::string& path, const std::string& title,
                       Host& host);

// After the account was written to path.
void NoteSaved(AccountGuard& guard, const std::string& path);

} // namespace corvane
