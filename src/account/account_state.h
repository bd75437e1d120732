#pragma once

#include "account/account_guard.h"
#include "model/account_file.h"
#include "model/dll.h"
#include "model/encrypted_account.h"
#include "model/entry.h"
#include "model/fixed_text.h"
#include "model/money.h"
#include "model/sort.h"
#include "model/versions.h"
#include "reconcile/reconcile_undo.h"
#include "statement/account_side_file.h"
#include "statement/import_preview_form.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class Host;
class RecentFiles;
struct AccountOpenRequest;

// What Undo needs to take back the last statement import as one change: the entries it added,
// the entries it cleared (as they became), the lines it remembered and the statement balance it
// replaced. Entries are found again by their content, so edits made since are kept.
// What Undo needs to take back a restore of an earlier version: the account as it was.
struct RestoreUndo {
    std::unique_ptr<DLL<Entry>> entries;
    Cents startingBalance = 0;
    std::int32_t passwordProtected = 0;
    std::string password;
    AccountSideFile side;
    std::int32_t modified = 0;
    std::shared_ptr<const AgeKey> ageKey;
};

struct ImportUndo {
    std::vector<Entry> added;
    std::vector<Entry> cleared;
    std::vector<RememberedBefore> lines; // what remembering the lines replaced
    bool lastStatementChanged = false;
    std::optional<ReconcileMark> lastStatementBefore;
};

// One open account: what its window shows and edits.
struct AccountState {
    Cents startingBalance = 0;
    std::int32_t passwordProtected = 0;
    std::int32_t modified = 0;
    DLL<Entry> undoList;
    DLL<Entry> purgeList;
    DLL<Entry> entries;
    DLL<std::int32_t> selection; // positions in entries, the latest selected first
    std::int32_t sortMode = SortChronological;
    std::int32_t bandPhase = 0;
    std::int32_t vPixelOffset = 0;
    std::int32_t hPixelOffset = 0;
    std::int32_t vScrollPos = 0;
    std::int32_t hScrollPos = 0;
    FixedText<kStoredPasswordLimit + 1> password; // every character a password line holds
    FixedText<261> path;
    FixedText<513> fileName;
    AccountGuard guard;   // the lock and what the file looked like when last read or saved
    AccountSideFile side; // imported statement lines and reconciles, kept beside the file
    // The one level of undo holds one change: a deletion in undoList, a statement import in
    // importUndo or a reconcile's ticks in reconcileUndo; whatever makes one clears the others.
    std::optional<ImportUndo> importUndo;
    ReconcileUndo reconcileUndo;
    // The recovery file whose changes the window holds unsaved (removed once they are saved).
    std::string recoveredFrom;
    // The window shows a recovery's changes as a copy, apart from the account (read-only until
    // saved under a name with Save As).
    bool recoveredCopy = false;
    // Set for an encrypted account (passwordProtected is then 1 and password empty): the key
    // its password derived, with its salt. Each save wraps a new file key with it, so that a
    // save does not pay the derivation again; the password itself is not kept.
    std::shared_ptr<const AgeKey> ageKey;
    std::optional<RestoreUndo> restoreUndo; // also one level of undo
    // Versions: the program's settings (none: no versions), why the next save keeps the file
    // it replaces, and what the user was told once already.
    const VersionSettings* versionSettings = nullptr;
    VersionReason versionReason = VersionReason::Save;
    bool versionProblemTold = false;
    bool pruningHeldTold = false;
    // A window showing an earlier version: read-only, unlocked, never saved over the version.
    bool showsVersion = false;
};

// The account's file as a save writes it: encrypted, scrambled or plain as the account is.
std::string AccountBytes(const AccountState& state);
// How the files beside the account that hold its data are protected: as the account is.
AccountSeal SealOf(const AccountState& state);

// The next save keeps the file it replaces for this reason (the first reason since the last
// save wins: that file is the state before it).
void NoteVersionReason(AccountState& state, VersionReason reason);

// The file name for messages and the title: "untitled" when there is none.
std::string ShownName(const AccountState& state);
// A message about the account's file ("%s" is its shown name), caption "Corvane 95", with the
// exclamation icon.
void ExclaimAbout(Host& host, const std::string& format, const AccountState& state);

enum class OpenOutcome { Created, Opened, Failed, Cancelled };

// Fills a new state from the frame's request: a new account named by the request (".cor"
// appended, kept in the config folder), or the file at its path, read with the password
// prompt. A file that cannot be read is reported ("Could not read file %s!") and its
// recent-file entry removed when it came from there; the state is then left empty and
// untitled. A file read or created is entered in the recent files. The account's lock is
// taken first; Cancelled when another copy holds it and the user chose not to open it (or, for
// a new account, was told to choose another name).
OpenOutcome OpenAccount(AccountState& state, AccountOpenRequest& request, Host& host,
                        const std::string& configDirectory, RecentFiles& recent,
                        const PasswordPrompt& prompt, const UnlockPrompt& unlockPrompt = {});

// File > Save: 1 when written (the account is then unmodified), 0 after "Could not write
// file %s", and 0 when the window is read-only or the file changed on disk and the user kept
// that version.
int SaveAccount(AccountState& state, Host& host);
// File > Save As...: asks for a name; 1 when written under it (the account takes the new path
// and name, which enter the recent files, and its lock), 0 when cancelled or not written. A
// file that openElsewhere says another window has open, or that another copy holds, is
// refused with a message.
using OpenElsewhere = std::function<bool(const std::string& path)>;
int SaveAccountAs(AccountState& state, Host& host, RecentFiles& recent,
                  const OpenElsewhere& openElsewhere = {});

// The save prompt when closing: true when the window may close. Yes saves first; a failed save
// counts as Cancel.
bool QueryCloseAccount(AccountState& state, Host& host);

// File > Password...: runs the dialog (given as a function so that tests can script it) and
// keeps what it returns; the account counts as changed whatever button closed it.
using PasswordSetting = std::function<int(std::string& password, int hasPassword)>;
void ChangeAccountPassword(AccountState& state, const PasswordSetting& runDialog);

// What File > Password... chose: no password, a scrambled one, or encryption with the key the
// dialog derived (the password itself is not handed on).
struct PasswordChoice {
    int hasPassword = 0;
    std::string password;                 // scrambled only
    std::shared_ptr<const AgeKey> ageKey; // encrypted only
};
// The dialog, given the account's password (empty for an encrypted account), whether it has
// one and whether it is encrypted; nullopt when cancelled.
using ProtectionSetting = std::function<std::optional<PasswordChoice>(
    const std::string& password, int hasPassword, bool encrypted)>;
// Keeps what the dialog chose; the account counts as changed whatever button closed it.
void ChangeAccountProtection(AccountState& state, const ProtectionSetting& runDialog);

// Sort By: orders the entries and keeps the mode; selected flags travel with their entries and
// the selection's positions are rebuilt to match, in the order they were selected.
void SortAccount(AccountState& state, int mode);

// Keeping the selection through anything that moves entries: MarkSelection tags every selected
// entry with its place in the selection (its selected field becomes 2 or more; 1 still means
// selected), then entries may be sorted, added or removed, and ResyncSelection rebuilds the
// positions from the tags, in the order the entries were selected, and sets the flags back
// to 1. Both walk the list once, and not at all when nothing is selected.
struct SelectionMarks {
    std::int32_t marked = 0;
    bool any = false; // something was selected when the marks were made
};
SelectionMarks MarkSelection(AccountState& state);
void ResyncSelection(AccountState& state, const SelectionMarks& marks);

} // namespace corvane
