#include "account/account_state.h"

#include "account/recovery_file.h"
#include "platform/ansi_text.h"
#include "platform/host.h"
#include "program/account_open_request.h"
#include "program/recent_files.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace corvane {

std::string ShownName(const AccountState& state) {
    return state.fileName.empty() ? std::string("untitled") : state.fileName.str();
}

namespace {

void ExclaimAboutFile(Host& host, const std::string& format, const std::string& fileName) {
    std::string text = format;
    text.replace(text.find("%s"), 2, FileNameToAnsi(fileName));
    host.messageBox(text, "Corvane 95", MessageButtons::Ok, MessageIcon::Warning);
}

} // namespace

void ExclaimAbout(Host& host, const std::string& format, const AccountState& state) {
    ExclaimAboutFile(host, format, ShownName(state));
}

namespace {

// The side file's name as messages show it.
std::string SideFileName(const std::string& accountName) {
    return FileNameToAnsi(accountName + std::string(kSideFileSuffix));
}

// A version that could not be kept, and pruning held back, are each said once a window.
void ReportVersionKeeping(AccountState& state, Host& host, const std::string& shownName,
                          const VersionKeeping& keeping) {
    if (!keeping.problem.empty() && !state.versionProblemTold) {
        state.versionProblemTold = true;
        host.messageBox(VersionProblemMessage(FileNameToAnsi(shownName), keeping), "Corvane 95",
                        MessageButtons::Ok, MessageIcon::Warning);
    }
    if (keeping.pruningHeld && !state.pruningHeldTold) {
        state.pruningHeldTold = true;
        host.messageBox(PruningHeldMessage(FileNameToAnsi(shownName), keeping), "Corvane 95",
                        MessageButtons::Ok, MessageIcon::Information);
    }
}

// The account, then what was imported into it. The account comes first: a side file that
// names lines the saved account lacks would hide them from the next import, while one that
// lacks lines the account has only lets the preview match them against the register again.
// absent: the owner, group and mode the account gets when no file is there. A message names
// the file as shownName does.
int WriteTo(AccountState& state, Host& host, const std::string& path, const std::string& shownName,
            const FileAttributes& absent) {
    const std::string bytes = AccountBytes(state);
    VersionKeeping keeping;
    if (state.versionSettings)
        keeping.settings = *state.versionSettings;
    else
        keeping.settings.enabled = false;
    keeping.reason = state.versionReason;
    // A protected account's versions keep nothing of it in the clear.
    if (!state.passwordProtected)
        keeping.saved = SummarizeAccount(state.entries, state.startingBalance);
    const AtomicSave save = SaveKeepingVersion(path, bytes, absent, keeping);
    if (!save.written) {
        ExclaimAboutFile(host, "Could not write file %s", shownName);
        return 0;
    }
    if (!WriteSideFile(path, state.side, SealOf(state))) {
        // The account itself is saved; it stays marked as changed, so that closing it asks
        // again and a later save can write the list.
        host.messageBox(FileNameToAnsi(shownName) +
                            " was saved, but the list of statement "
                            "lines imported into it could not be written to " +
                            SideFileName(shownName) +
                            ".\n\nSave again to try once more. Until the list is written, the "
                            "next import may offer those lines again; its preview matches them "
                            "against the register.",
                        "Corvane 95", MessageButtons::Ok, MessageIcon::Warning);
        return 1;
    }
    state.modified = 0;
    state.versionReason = VersionReason::Save;
    ReportVersionKeeping(state, host, shownName, keeping);
    ReportOwnerChange(save, shownName, host);
    // The window's whole content is in a file now, under its own name or the one Save As gave.
    RecoveryWasSaved(state);
    return 1;
}

// What was imported into the account just read; a damaged list is said once and replaced at the
// next save.
void ReadImportMemory(AccountState& state, Host& host) {
    SideFileRead read = ReadSideFile(state.path.str(), SealOf(state));
    state.side = std::move(read.side);
    if (read.problem.empty())
        return;
    if (read.newer) {
        host.messageBox(
            "The list of statement lines already imported into " +
                FileNameToAnsi(ShownName(state)) + ", " + SideFileName(ShownName(state)) +
                ", was written by a newer version of Corvane, and this version cannot read it."
                "\n\nLines imported before may be offered again; the import preview matches "
                "them against the register. When the account is saved, that list is kept "
                "as it is, renamed to " +
                SideFileName(ShownName(state)) + ".newer, and a new list is written.",
            "Corvane 95", MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    host.messageBox("The list of statement lines already imported into " +
                        FileNameToAnsi(ShownName(state)) + " could not be read from " +
                        SideFileName(ShownName(state)) + " (" + read.problem +
                        ").\n\nLines imported before may be offered again; the import "
                        "preview matches them against the register. The list is written anew "
                        "when the account is saved.",
                    "Corvane 95", MessageButtons::Ok, MessageIcon::Warning);
}

} // namespace

std::string AccountBytes(const AccountState& state) {
    if (state.ageKey)
        return EncryptedAccountBytes(state.entries, state.startingBalance, *state.ageKey);
    return AccountFileBytes(state.entries, state.startingBalance, state.password.str(),
                            state.passwordProtected);
}

AccountSeal SealOf(const AccountState& state) {
    AccountSeal seal;
    seal.key = state.ageKey;
    seal.scrambled = !state.ageKey && state.passwordProtected;
    return seal;
}

OpenOutcome OpenAccount(AccountState& state, AccountOpenRequest& request, Host& host,
                        const std::string& configDirectory, RecentFiles& recent,
                        const PasswordPrompt& prompt, const UnlockPrompt& unlockPrompt) {
    state.ageKey.reset();
    state.path = request.openExisting ? request.path.view() : std::string_view();
    state.fileName = request.title.view();
    state.password = "";
    state.sortMode = SortChronological;
    state.modified = 0;
    state.side = AccountSideFile{};
    state.importUndo.reset();
    state.reconcileUndo = {};
    state.restoreUndo.reset();
    state.versionReason = VersionReason::Save;
    state.showsVersion = request.openExisting && request.version;
    OpenOutcome outcome;
    if (!request.openExisting) {
        state.passwordProtected = 0;
        state.fileName = AnsiToFileName(request.title.view()) + kAccountExtension;
        state.path = configDirectory + state.fileName.str();
        state.startingBalance = request.startingBalance;
        if (!ClaimNewAccount(state.guard, state.path.str(), state.fileName.str(), host)) {
            state.path = "";
            state.fileName = "";
            return OpenOutcome::Cancelled;
        }
        outcome = OpenOutcome::Created;
    } else if (!state.showsVersion &&
               !ClaimExistingAccount(state.guard, state.path.str(), ShownName(state), host)) {
        state.path = "";
        state.fileName = "";
        request.openExisting = false;
        return OpenOutcome::Cancelled;
    } else {
        if (state.showsVersion) {
            // Nothing of this window is ever written over the version: no lock to take either.
            state.guard = AccountGuard{};
            state.guard.readOnly = true;
        }
        std::string password;
        int protectedFlag = 0;
        Cents balance = 0;
        AccountUnlock unlock{unlockPrompt, nullptr};
        if (ReadAccountChronologically(host, state.path.str(), state.entries, balance, password,
                                       protectedFlag, prompt, &unlock)) {
            state.ageKey = std::move(unlock.key);
            state.startingBalance = balance;
            state.password = password;
            state.passwordProtected = protectedFlag;
            ReadImportMemory(state, host);
            outcome = OpenOutcome::Opened;
        } else {
            ExclaimAbout(host, "Could not read file %s!", state);
            state.guard = AccountGuard{};
            state.entries.clear();
            state.path = "";
            state.fileName = "";
            if (request.recentIndex != 0)
                recent.RemoveEntry(request.recentIndex);
            outcome = OpenOutcome::Failed;
        }
    }
    if (outcome != OpenOutcome::Failed && !state.showsVersion)
        recent.EnterFile(state.fileName.view(), state.path.view());
    if (request.openExisting)
        request.openExisting = false;
    request.version = false;
    return outcome;
}

namespace {

bool RefuseVersion(Host& host, const AccountState& state) {
    host.messageBox(FileNameToAnsi(ShownName(state)) +
                        " is an earlier version of an account, kept by Corvane; it is never "
                        "changed.\n\nUse Save As to keep it as an account of its own, or File > "
                        "Versions... in the account's window to restore it.",
                    "Corvane 95", MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

} // namespace

void NoteVersionReason(AccountState& state, VersionReason reason) {
    if (state.versionReason == VersionReason::Save)
        state.versionReason = reason;
}

int SaveAccount(AccountState& state, Host& host) {
    if (state.showsVersion)
        return RefuseVersion(host, state);
    const std::string path = state.path.str();
    if (state.recoveredCopy) {
        host.messageBox("The window shows changes recovered as a copy of " +
                            FileNameToAnsi(ShownName(state)) +
                            ", not the account itself, so Save does not write them over it."
                            "\n\nUse Save As to keep them in a file of their own.",
                        "Corvane 95", MessageButtons::Ok, MessageIcon::Warning);
        return 0;
    }
    if (!MaySave(state.guard, path, ShownName(state), host))
        return 0;
    if (!WriteTo(state, host, path, ShownName(state), state.guard.attributes))
        return 0;
    NoteSaved(state.guard, path);
    return 1;
}

int SaveAccountAs(AccountState& state, Host& host, RecentFiles& recent,
                  const OpenElsewhere& openElsewhere) {
    FileDialogRequest request = AccountOpenDialogRequest();
    request.promptCreate = false;
    request.promptOverwrite = true;
    request.initialPath = state.path.str();
    std::optional<FileChoice> choice = host.saveFileDialog(request);
    if (!choice)
        return 0;
    if (choice->path.size() > kAccountPathLimit) {
        host.messageBox("The full path of this file is too long for Corvane.  Please move the "
                        "file to a folder with a shorter path.",
                        "File Name Error");
        return 0;
    }
    // Two windows on one file would overwrite each other's work.
    if (openElsewhere && openElsewhere(choice->path)) {
        host.messageBox(FileNameToAnsi(choice->title) +
                            " is open in another window.\n\nPlease save this account under "
                            "another name, or close that window first.",
                        "Account In Use", MessageButtons::Ok, MessageIcon::Warning);
        return 0;
    }
    // The window's own file under any of its paths: what is on disk may have changed since it
    // was read (another copy saved it), and that is not overwritten without asking, whether
    // the window is read-only or not.
    const bool ownFile = !state.path.empty() && SameAccountFile(choice->path, state.path.str());
    if ((ownFile && state.showsVersion) || InVersionsFolder(choice->path))
        return RefuseVersion(host, state);
    if (ownFile && !state.guard.readOnly) {
        // A plain Save under the name chosen.
        if (!MayOverwrite(state.guard, choice->path, choice->title, host) ||
            !WriteTo(state, host, choice->path, choice->title, state.guard.attributes))
            return 0;
    } else {
        AccountLock lock;
        if (!ClaimSaveAsTarget(lock, choice->path, choice->title, host))
            return 0;
        bool linksAccepted = false;
        if (ownFile ? !MayOverwrite(state.guard, choice->path, choice->title, host)
                    : !MaySeparateLinks(linksAccepted, choice->path, choice->title, host))
            return 0;
        if (!WriteTo(state, host, choice->path, choice->title,
                     ownFile ? state.guard.attributes : FileAttributes{}))
            return 0;
        state.guard.lock = std::move(lock);
        state.guard.readOnly = false;
        state.recoveredCopy = false;
        state.showsVersion = false;
        if (!ownFile)
            state.guard.linksAccepted = linksAccepted;
    }
    NoteSaved(state.guard, choice->path);
    state.path = choice->path;
    state.fileName = choice->title;
    recent.EnterFile(state.fileName.view(), state.path.view());
    return 1;
}

bool QueryCloseAccount(AccountState& state, Host& host) {
    if (!state.modified)
        return true;
    MessageAnswer answer =
        host.messageBox("Save current changes in " + FileNameToAnsi(ShownName(state)) + "?",
                        "Corvane 95", MessageButtons::YesNoCancel, MessageIcon::Question);
    if (answer == MessageAnswer::Yes)
        return SaveAccount(state, host) == 1;
    if (answer != MessageAnswer::No)
        return false;
    // Changes thrown away are not offered again next time.
    RecoveryWasDiscarded(state);
    return true;
}

void ChangeAccountPassword(AccountState& state, const PasswordSetting& runDialog) {
    std::string password = state.password.str();
    int flag = runDialog(password, state.passwordProtected);
    state.ageKey.reset(); // this dialog knows the scrambled form alone
    NoteVersionReason(state, VersionReason::BeforePasswordChange);
    state.passwordProtected = flag;
    state.password = flag ? password : std::string();
    state.modified = 1;
}

void ChangeAccountProtection(AccountState& state, const ProtectionSetting& runDialog) {
    std::optional<PasswordChoice> choice =
        runDialog(state.ageKey ? std::string() : state.password.str(), state.passwordProtected,
                  state.ageKey != nullptr);
    state.modified = 1;
    if (!choice)
        return;
    NoteVersionReason(state, VersionReason::BeforePasswordChange);
    state.passwordProtected = choice->hasPassword ? 1 : 0;
    state.ageKey = choice->hasPassword ? std::move(choice->ageKey) : nullptr;
    state.password = state.passwordProtected && !state.ageKey ? choice->password : std::string();
    WipeText(choice->password);
}

SelectionMarks MarkSelection(AccountState& state) {
    SelectionMarks marks;
    // The selection names every selected entry, so with nothing in it there is nothing to tag
    // and no walk over the entries.
    if (state.selection.count() == 0)
        return marks;
    marks.any = true;
    const std::int32_t n = state.entries.count();
    std::vector<std::int32_t> place(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t i = 1; i <= state.selection.count(); ++i) {
        std::int32_t p = state.selection.Get(i);
        if (p >= 1 && p <= n && place[static_cast<std::size_t>(p)] == 0)
            place[static_cast<std::size_t>(p)] = ++marks.marked;
    }
    std::size_t p = 0;
    state.entries.forEachMutable([&](Entry& e) {
        ++p;
        if (e.selected)
            e.selected = place[p] ? 1 + place[p] : 1;
    });
    return marks;
}

void ResyncSelection(AccountState& state, const SelectionMarks& marks) {
    if (!marks.any) {
        state.selection.clear();
        return;
    }
    // (place in the old selection, position now); selected entries the old selection did not
    // name (should not happen) go last, in list order.
    std::vector<std::pair<std::int64_t, std::int32_t>> found;
    std::int32_t p = 0;
    state.entries.forEachMutable([&](Entry& e) {
        ++p;
        if (!e.selected)
            return;
        found.emplace_back(e.selected >= 2 ? e.selected - 1 : INT64_MAX, p);
        e.selected = 1;
    });
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    state.selection.clear();
    for (const auto& item : found)
        state.selection.Insert(state.selection.count(), item.second);
}

namespace {

// The selection is kept across any of the sorts.
template <typename Sort> void SortedKeepingSelection(AccountState& state, int mode, Sort sort) {
    if (!IsSortMode(mode))
        return;
    SelectionMarks marks = MarkSelection(state);
    sort();
    state.sortMode = mode;
    ResyncSelection(state, marks);
}

} // namespace

void SortAccount(AccountState& state, int mode) {
    SortedKeepingSelection(state, mode, [&] { SortTheEntries(state.entries, mode); });
}

} // namespace corvane
