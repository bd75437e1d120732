/*
 * Reads an earlier kept version of the open account and swaps it into the window as one undoable
 * change. ReadVersionContents decrypts an encrypted version with the account's key and parses its
 * entries, starting balance and password. It then opens the version's side file under the same
 * protection. RestoreVersion first keeps the account as it is now as a version, saves everything
 * it will overwrite into state.restoreUndo, and then replaces it. UndoRestore puts those values
 * back, including the modified flag. Both clear the selection and re-sort by the current sort
 * mode.
 */
#include "account/version_restore.h"

#include "platform/ansi_text.h"
#include "platform/host.h"
#include "program/commands.h"
#include "program/frame_context.h"

#include <utility>

namespace corvane {

std::unique_ptr<VersionContents> ReadVersionContents(const AccountState& state,
                                                     const std::string& folder,
                                                     const std::string& id,
                                                     const PasswordPrompt& prompt) {
    const std::optional<std::string> bytes = ReadVersion(folder, id);
    if (!bytes)
        return nullptr;
    auto contents = std::make_unique<VersionContents>();
    // known is empty for an unprotected account, so ask never matches it and goes on to prompt.
    const std::string known = state.passwordProtected ? state.password.str() : std::string();
    // Returns 1 for a stored password equal to the account's without asking; otherwise it asks
    // prompt, or returns 0 when there is no prompt.
    const PasswordPrompt ask = [&](const std::string& stored) {
        if (!known.empty() && stored == known)
            return 1;
        return prompt ? prompt(stored) : 0;
    };
    std::string plain = *bytes;
    if (IsAgeFile(plain)) {
        // Offers the account's age key; unlock.key afterwards is the key the version is kept with.
        AccountUnlock unlock{UnlockPrompt(), state.ageKey};
        std::string opened, why;
        const bool read = DecryptAccountBytes(plain, &unlock, opened, why) == DecryptResult::Opened;
        // plain is wiped on both paths, before the failure return as well as before it is replaced
        // by the opened text.
        WipeText(plain);
        if (!read)
            return nullptr;
        plain = std::move(opened);
        contents->ageKey = unlock.key;
    }
    AccountReadReport report;
    std::string password;
    int flag = 0;
    const int read = ParseAccountBytesChronologically(
        plain, contents->entries, contents->startingBalance, password, flag, ask, &report);
    WipeText(plain);
    // Any parser result other than 1 yields no contents.
    if (read != 1)
        return nullptr;
    // An encrypted version keeps no password and counts as protected; otherwise the parsed
    // password and flag are used.
    contents->password = contents->ageKey ? std::string() : password;
    contents->passwordProtected = contents->ageKey ? 1 : flag;
    contents->unreadLines = report.unreadLines;
    // The version's list is protected as the version is.
    const AccountSeal seal{contents->ageKey, !contents->ageKey && contents->passwordProtected};
    std::string side, problem;
    // The side file is optional: when it is missing or cannot be opened, contents->side stays
    // empty and the version is still returned.
    if (const std::optional<std::string> kept = ReadVersion(folder, id, true);
        kept && seal.open(*kept, side, problem))
        contents->side = ParseSideFile(side).side;
    return contents;
}

namespace {

// Appends each entry at the end, so to keeps from's order.
void CopyEntries(const DLL<Entry>& from, DLL<Entry>& to) {
    to.clear();
    from.forEach([&](const Entry& e) { to.Insert(to.count(), e); });
}

} // namespace

EditRefresh RestoreVersion(AccountState& state, FrameContext& frame, VersionContents& contents) {
    Host& host = frame.host();
    // A version is kept only when versions are enabled and the account has a path.
    if (state.versionSettings && state.versionSettings->enabled && !state.path.empty()) {
        const std::string bytes = AccountBytes(state);
        std::optional<VersionSummary> summary;
        // A summary is stored only for an unprotected account.
        if (!state.passwordProtected)
            summary = SummarizeAccount(state.entries, state.startingBalance);
        std::string problem;
        const std::string id = KeepBytesAsVersion(
            state.path.str(), *state.versionSettings, VersionReason::BeforeRestore, bytes,
            state.side.empty()
                ? std::nullopt
                : std::optional<std::string>(SealOf(state).seal(SideFileBytes(state.side))),
            summary, problem);
        // An empty id means keeping failed; unless the user answers Yes, None is returned and
        // nothing has changed.
        if (id.empty() &&
            host.messageBox("The account as it is now could not be kept as a version before the "
                            "restore: " +
                                problem +
                                ".\n\nRestore all the same? Undo still takes it back "
                                "until the next change.",
                            "Corvane 95", MessageButtons::YesNo,
                            MessageIcon::Warning) != MessageAnswer::Yes)
            return EditRefresh::None;
    }
    // Captures every field the restore overwrites, with the entries copied into a list of their
    // own, so UndoRestore can put them back.
    RestoreUndo undo;
    undo.modified = state.modified;
    undo.entries = std::make_unique<DLL<Entry>>();
    CopyEntries(state.entries, *undo.entries);
    undo.startingBalance = state.startingBalance;
    undo.passwordProtected = state.passwordProtected;
    undo.password = state.password.str();
    undo.side = state.side;
    undo.ageKey = state.ageKey;
    CopyEntries(contents.entries, state.entries);
    state.startingBalance = contents.startingBalance;
    state.passwordProtected = contents.passwordProtected;
    state.password = contents.password;
    state.side = contents.side;
    state.ageKey = contents.ageKey;
    // Re-sorted because the version's entries are in date order and the window may use another
    // sort mode.
    SortTheEntries(state.entries, state.sortMode);
    // Old positions no longer mean anything, so the selection, the other undo kinds and the purge
    // list are all dropped.
    state.selection.clear();
    state.undoList.clear();
    state.importUndo.reset();
    state.reconcileUndo = {};
    state.purgeList.clear();
    frame.enableCommand(CmdUndoPurge, false);
    // The restore becomes the only undo.
    state.restoreUndo = std::move(undo);
    frame.enableCommand(CmdUndo, true);
    frame.setCommandState(CommandGroup::SelectionCommandsOff);
    state.modified = 1;
    return EditRefresh::Layout;
}

EditRefresh UndoRestore(AccountState& state, FrameContext& frame) {
    if (!state.restoreUndo)
        return EditRefresh::None;
    RestoreUndo undo = std::move(*state.restoreUndo);
    state.restoreUndo.reset();
    CopyEntries(*undo.entries, state.entries);
    state.startingBalance = undo.startingBalance;
    state.passwordProtected = undo.passwordProtected;
    state.password = undo.password;
    state.side = undo.side;
    state.ageKey = undo.ageKey;
    SortTheEntries(state.entries, state.sortMode);
    state.selection.clear();
    // The modified flag from before the restore comes back, so undoing a restore on a saved
    // account leaves it unmodified.
    state.modified = undo.modified;
    frame.enableCommand(CmdUndo, false);
    frame.setCommandState(CommandGroup::SelectionCommandsOff);
    return EditRefresh::Layout;
}

} // namespace corvane
