#pragma once

#include "account/account_state.h"
#include "account/editing.h"

#include <memory>
#include <optional>
#include <string>

namespace corvane {

class FrameContext;

// An earlier version read whole: what a restore puts in the window.
struct VersionContents {
    DLL<Entry> entries; // in date order
    Cents startingBalance = 0;
    std::string password;
    std::int32_t passwordProtected = 0;
    AccountSideFile side;
    std::int32_t unreadLines = 0;
    std::shared_ptr<const AgeKey> ageKey; // an encrypted version's: the account's, or asked for
};

// Reads a version of the open account. A protected version whose password is the account's is
// read without asking; another password is asked through prompt (an encrypted one opens with
// the account's key alone). Nothing when the bytes are
// not an account or the password was not given.
std::unique_ptr<VersionContents> ReadVersionContents(const AccountState& state,
                                                     const std::string& folder,
                                                     const std::string& id,
                                                     const PasswordPrompt& prompt);

// The open account becomes the version, as one change Undo takes back. The account as it is
// (saved or not) is kept first as a version "before restore"; when that cannot be kept the
// user is asked whether to restore all the same. None when nothing changed.
EditRefresh RestoreVersion(AccountState& state, FrameContext& frame, VersionContents& contents);
EditRefresh UndoRestore(AccountState& state, FrameContext& frame);

} // namespace corvane
