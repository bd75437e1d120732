#pragma once

#include "model/account_lock.h"
#include "model/atomic_file.h"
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
    // The owner, group and mode of the file when it was read or saved: a file removed from
    // outside meanwhile is written again with them. A new account's are 0600.
    FileAttributes attributes;
    bool readOnly = false;
    // The user was told that a save gives this name a file of its own, apart from the file's
    // other names (hard links), and went on.
    bool linksAccepted = false;
};

// Every shownName below is a file name as the file system has it (UTF-8 bytes); messages show
// it in the program's 8-bit text, as the window title shows it.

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
// is read-only, or when MayOverwrite says no.
bool MaySave(AccountGuard& guard, const std::string& path, const std::string& shownName,
             Host& host);

// Before any save over the file this window read (Save, or Save As onto it by any path, also
// from a read-only window): false when the file was changed by something else since it was
// read or saved and the user keeps that version, or when MaySeparateLinks says no.
bool MayOverwrite(AccountGuard& guard, const std::string& path, const std::string& shownName,
                  Host& host);

// Before a save replaces the file at path: when the file has other names (hard links), tells
// the user that those keep the version they have now, unless accepted says this was told and
// accepted already (it is set then). False when the user does not go on.
bool MaySeparateLinks(bool& accepted, const std::string& path, const std::string& shownName,
                      Host& host);

// Before Save As writes another file: locks it into newLock. False, after a message, when
// another copy holds it.
bool ClaimSaveAsTarget(AccountLock& newLock, const std::string& path, const std::string& title,
                       Host& host);

// After a save that could not keep the file's owner or group: tells the user who has the file
// now (the save itself succeeded).
void ReportOwnerChange(const AtomicSave& save, const std::string& shownName, Host& host);

// After the account was written to path.
void NoteSaved(AccountGuard& guard, const std::string& path);

} // namespace corvane
