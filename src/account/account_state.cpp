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

void ExclaimAbout(Host& host, const std::string& format, const AccountState& state) {
    std::string text = format;
    text.replace(text.find("%s"), 2, FileNameToAnsi(ShownName(state)));
    host.messageBox(text, "Corvane 95", MessageButtons::Ok, MessageIcon::Warning);
}

namespace {

int WriteTo(AccountState& state, Host& host, const std::string& path) {
    if (!WriteAccountFile(path, state.entries, state.startingBalance, state.password.str(),
                          state.passwordProtected)) {
        ExclaimAbout(host, "Could not write file %s", state);
        return 0;
    }
    state.modified = 0;
    if (SameAccountFile(path, state.path.str()))
        RecoveryWasSaved(state);
    return 1;
}

} // namespace

OpenOutcome OpenAccount(AccountState& state, AccountOpenRequest& request, Host& host,
                        const std::string& configDirectory, RecentFiles& recent,
                        const PasswordPrompt& prompt, OpeningVisitor* visitor) {
    state.path = request.openExisting ? request.path.view() : std::string_view();
    state.fileName = request.title.view();
    state.password = "";
    state.sortMode = SortChronological;
    state.modified = 0;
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
    } else if (!ClaimExistingAccount(state.guard, state.path.str(), ShownName(state), host)) {
        state.path = "";
        state.fileName = "";
        request.openExisting = false;
        return OpenOutcome::Cancelled;
    } else {
        std::string password;
        int protectedFlag = 0;
        Cents balance = 0;
        if (ReadAccountChronologically(host, state.path.str(), state.entries, balance, password,
                                       protectedFlag, prompt, visitor)) {
            state.startingBalance = balance;
            state.password = password;
            state.passwordProtected = protectedFlag;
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
    if (outcome != OpenOutcome::Failed)
        recent.EnterFile(state.fileName.view(), state.path.view());
    if (request.openExisting)
        request.openExisting = false;
    return outcome;
}

int SaveAccount(AccountState& state, Host& host) {
    const std::string path = state.path.str();
    if (!MaySave(state.guard, path, ShownName(state), host))
        return 0;
    if (!WriteTo(state, host, path))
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
        host.messageBox(choice->title +
                            " is open in another window.\n\nPlease save this account under "
                            "another name, or close that window first.",
                        "Account In Use", MessageButtons::Ok, MessageIcon::Warning);
        return 0;
    }
    if (!state.guard.readOnly && SameAccountFile(choice->path, state.path.str())) {
        // Its own file again: a plain Save under the name chosen.
        if (!MaySave(state.guard, choice->path, choice->title, host) ||
            !WriteTo(state, host, choice->path))
            return 0;
    } else {
        AccountLock lock;
        if (!ClaimSaveAsTarget(lock, choice->path, choice->title, host) ||
            !WriteTo(state, host, choice->path))
            return 0;
        state.guard.lock = std::move(lock);
        state.guard.readOnly = false;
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
    return answer == MessageAnswer::No;
}

void ChangeAccountPassword(AccountState& state, const PasswordSetting& runDialog) {
    std::string password = state.password.str();
    int flag = runDialog(password, state.passwordProtected);
    state.passwordProtected = flag;
    state.password = flag ? password : std::string();
    state.modified = 1;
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

void SortAccount(AccountState& state, int mode, EntryVisitor visit) {
    SortedKeepingSelection(state, mode, [&] { SortTheEntries(state.entries, mode, visit); });
}

} // namespace corvane
