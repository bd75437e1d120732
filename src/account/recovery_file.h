#pragma once

#include "model/account_file.h"
#include "model/encrypted_account.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class Host;
struct AccountState;

// When the program is ended from outside (SIGTERM, SIGHUP, the end of the session) with
// unsaved changes, they are kept beside the account in a hidden recovery file, never written
// over the account itself: ".NAME.cor.recover" in the account's folder (links resolved), in the
// account file's own format, so a protected account stays scrambled, and readable by its owner
// only (0600). Should one be left there already that no window took in, the next free of
// ".NAME.cor.recover.2" to ".9" is used, so that an earlier one is not lost either.

// The recovery files of an account, the first name first; those that exist only.
std::vector<std::string> RecoveryFilesOf(const std::string& accountPath);
// The name the next recovery of the account is written to; empty when all nine are taken.
std::string NextRecoveryPath(const std::string& accountPath, const std::string& except = {});

// Writes the bytes to path atomically, readable by the user alone. False on any failure (the
// old file, if any, then stays).
bool WritePrivateFileAtomically(const std::string& path, std::string_view bytes);

// Keeps the unsaved changes of an account that is about to be ended: nothing for an account
// without changes. An account whose file exists gets a recovery file beside it; a new account
// that was never saved is written to its own name, as nothing is there to be overwritten (and
// it could not be opened again otherwise). The window then counts the recovery file as its own:
// written again, it is replaced; once the account is saved, it is removed. False when they could
// not be written.
bool KeepUnsavedChanges(AccountState& state);

// After an account was opened (not read-only): for each recovery file left beside it, asks
// whether to open the account with the changes it holds (naming the file and when it was
// written). Yes puts them in the window as unsaved changes and keeps the file until the account
// is saved; No asks whether to delete the file for good, or keep it for the next opening.
// True when changes were taken in (the entries are then in date order). An encrypted recovery
// file opens with the account's own key, else with the password unlockPrompt asks for.
bool OfferRecovery(AccountState& state, Host& host, const PasswordPrompt& prompt,
                   const UnlockPrompt& unlockPrompt = {});

// After the account was written to its own file: the recovery it took in has done its work.
void RecoveryWasSaved(AccountState& state);

// "12/12/2026 at 14:05" for a file time, in local time.
std::string RecoveryTimeText(std::time_t time);

} // namespace corvane
