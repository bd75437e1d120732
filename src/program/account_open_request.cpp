/*
 * Fills the AccountOpenRequest an account window is built from, for each way to open one: File
 * New, File Open with its dialog, a file named on the command line, and a recent file.
 * PrepareRecentRequest and PrepareNamedRequest fill path and title and set recentChosen; a
 * following PrepareOpenRequest then skips its dialog and clears the flag.
 */
#include "program/account_open_request.h"

#include "platform/ansi_text.h"
#include "platform/host.h"
#include "program/new_account_form.h"
#include "program/recent_files.h"

namespace corvane {

FileDialogRequest AccountOpenDialogRequest() {
    FileDialogRequest request;
    request.filterName = "Corvane Files";
    request.filterPattern = "*.cor";
    // Every account is a ".cor" file, also when the name is typed without one.
    request.defaultExtension = "cor";
    request.promptCreate = true;
    return request;
}

bool PrepareNewRequest(AccountOpenRequest& request, const std::optional<NewAccountResult>& result) {
    // Reset before the check, so a cancelled dialog leaves no recent-file index behind either.
    request.recentIndex = 0;
    if (!result)
        return false;
    request.openExisting = false;
    request.title = result->name;
    request.startingBalance = result->startingBalance;
    return true;
}

namespace {

// False, with a message, when the path cannot be kept whole: a cut path would open, and later
// save, some other file.
bool TakeFile(AccountOpenRequest& request, const FileChoice& choice, Host& host) {
    // An embedded NUL would cut the path just as a length over kAccountPathLimit would.
    if (choice.path.size() > kAccountPathLimit || choice.path.find('\0') != std::string::npos) {
        host.messageBox("The full path of this file is too long for Corvane.  Please move the "
                        "file to a folder with a shorter path.",
                        "File Name Error");
        return false;
    }
    request.path = choice.path;
    request.title = choice.title;
    return true;
}

} // namespace

bool PrepareOpenRequest(AccountOpenRequest& request, Host& host) {
    if (!request.recentChosen) {
        request.recentIndex = 0;
        std::optional<FileChoice> choice = host.openFileDialog(AccountOpenDialogRequest());
        if (!choice || !TakeFile(request, *choice, host))
            return false;
    }
    // Cleared on every success, so the next File Open shows its dialog again.
    request.recentChosen = false;
    request.openExisting = true;
    return true;
}

bool PrepareNamedRequest(AccountOpenRequest& request, const FileChoice& file, Host& host) {
    request.recentIndex = 0;
    request.recentChosen = false;
    // A refused file leaves recentChosen false, so a later File Open asks through its dialog
    // instead of reusing an old path.
    if (!TakeFile(request, file, host))
        return false;
    request.recentChosen = true;
    return true;
}

bool PrepareRecentRequest(AccountOpenRequest& request, RecentFiles& recent, int k) {
    std::optional<Recent> record = recent.GetRecord(k);
    if (!record)
        return false;
    request.recentIndex = k;
    request.path = record->path.view();
    request.title = record->title.view();
    request.recentChosen = true;
    return true;
}

std::string NewAccountPath(std::string_view configDirectory, std::string_view name) {
    // The typed name is 8-bit text; the file's name is the file system's bytes.
    std::string path(configDirectory);
    path += AnsiToFileName(name);
    path += kAccountExtension;
    return path;
}

bool ApplyNewAccountPath(AccountOpenRequest& request, std::string_view configDirectory) {
    const std::string title = AnsiToFileName(request.title.view()) + kAccountExtension;
    const std::string path = std::string(configDirectory) + title;
    // Both limits are checked before anything is written, so a refusal leaves the request
    // unchanged; "Home" would become title "Home.cor" and path configDirectory followed by
    // "Home.cor".
    if (title.size() > decltype(request.title)::capacity || path.size() > kAccountPathLimit)
        return false;
    request.title = title;
    request.path = path;
    return true;
}

} // namespace corvane
