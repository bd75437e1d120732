#pragma once

#include "model/account_file.h"
#include "model/encrypted_account.h"
#include "model/file_identity.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

class Host;
struct AccountState;

// When the program is ended from outside (SIGTERM, SIGHUP, the end of the session) with
// unsaved changes, they are kept beside the account in a hidden recovery file, never written
// over the account itself: ".NAME.cor.recover" in the account's folder (links resolved),
// readable by its owner only (0600). It begins with a few lines about where the changes come
// from (the account's path, the version of the account they were made from, whether the window
// was read-only, how many entries and bytes follow), then holds the account in its own file
// format, so a protected account stays scrambled. Should the name be taken (another window's
// changes, or one left there that no window took in), the next free of ".NAME.cor.recover.2" to
// ".9" is claimed; a name is claimed atomically, so two copies ended together never write over
// each other. When none can be written there (all taken, a full disk, a folder the user may not
// write), the same names in the data folder are used.

// Where a recovery's changes come from.
struct RecoveryOrigin {
    std::string accountPath;  // the account's path with links resolved
    FileIdentity account;     // the account as the window last read or saved it
    bool readOnly = false;    // made in a window that had the account read-only
    std::int64_t entries = 0; // how many entries the changes hold
};

// A recovery file's content as read: whether it has the lines about its origin (an older
// build's recovery has not), and the account bytes that follow.
struct RecoveryContent {
    bool hasOrigin = false;
    RecoveryOrigin origin;
    std::string_view account;
    bool whole = true; // the account bytes are all there, as many as written and unchanged
};

// The bytes of a recovery file: the lines about the origin, then the account's bytes.
std::string RecoveryFileBytes(const RecoveryOrigin& origin, std::string_view account);
// Reads them back; bytes that do not begin with the lines about the origin are taken whole as
// the account (an older build's recovery).
RecoveryContent ParseRecoveryFile(std::string_view bytes);

// The recovery files of an account, the first name first; those that exist only. With a data
// folder, also those kept there for this account.
std::vector<std::string> RecoveryFilesOf(const std::string& accountPath,
                                         const std::string& dataFolder = {});
// The recoveries in the data folder of accounts elsewhere (kept there because they could not be
// written beside their accounts), with each one's account path.
std::vector<std::pair<std::string, std::string>> RecoveriesKeptApart(const std::string& dataFolder);

// Writes the bytes to path atomically, readable by the user alone. False on any failure (the
// old file, if any, then stays).
bool WritePrivateFileAtomically(const std::string& path, std::string_view bytes);

// Keeps the unsaved changes of an account that is about to be ended: nothing for an account
// without changes. An account whose file exists gets a recovery file beside it (or in the data
// folder, see above); a new account that was never saved is written to its own name, as nothing
// is there to be overwritten (and it could not be opened again otherwise). The window then
// counts the recovery file as its own: written again, it is replaced; once the account is
// saved, or its changes discarded, it is removed. False when they could not be written at all.
bool KeepUnsavedChanges(AccountState& state, const std::string& dataFolder = {});

// After an account was opened (not read-only): for each recovery file of it, asks whether to
// open the account with the changes it holds (naming the file and when it was written). Changes
// made from the version of the account on disk now, in a window that could save them, come in
// as the account's unsaved changes: the file is kept until the account is saved. Changes made
// in a read-only window, or from a version the account has left since (or of unknown origin),
// are never the account's own: they are offered as a copy, which the window then shows
// read-only, apart from the account, for Save As. No asks whether to delete the file for good,
// or keep it for the next opening. True when changes were taken in (the entries are then in
// date order). A recovery cut short says how many of its entries could not be read. An
// encrypted recovery opens with the account's own key, else with the password unlockPrompt
// asks for.
bool OfferRecovery(AccountState& state, Host& host, const PasswordPrompt& prompt,
                   const std::string& dataFolder = {}, const UnlockPrompt& unlockPrompt = {});

// After the window's content was written to a file (Save, or Save As to another name): the
// recovery it took in or wrote has done its work.
void RecoveryWasSaved(AccountState& state);
// The window's changes were discarded: so is the recovery that holds them.
void RecoveryWasDiscarded(AccountState& state);

// "12/12/2026 at 14:05" for a file time, in local time.
std::string RecoveryTimeText(std::time_t time);

} // namespace corvane
