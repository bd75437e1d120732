#pragma once

#include "model/fixed_text.h"
#include "model/money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class Host;
class RecentFiles;
struct FileChoice;
struct FileDialogRequest;
struct NewAccountResult;

inline constexpr const char* kAccountExtension = ".cor";
inline constexpr std::size_t kAccountPathLimit = 260;

// What the frame leaves for the account window it is about to create.
struct AccountOpenRequest {
    bool openExisting = false;    // open the file at path; else create a new account
    FixedText<261> path;          // the file to open
    FixedText<513> title;         // the window title: file name, or the new account's name
    Cents startingBalance = 0;    // new accounts only
    std::int32_t recentIndex = 0; // 1 to 3 when a recent-file command asked, else 0
    bool recentChosen = false;    // between a recent-file command and the window it creates
    // An earlier version from the versions folder: opened read-only, without a lock, and
    // never entered in the recent files; title says which version it is.
    bool version = false;
};

// How the open dialog is asked for account files.
FileDialogRequest AccountOpenDialogRequest();

// File New, after the New Account dialog: true when a window is to be created (nothing when
// the dialog was cancelled).
bool PrepareNewRequest(AccountOpenRequest& request, const std::optional<NewAccountResult>& result);

// File Open: runs the open dialog unless a recent file was chosen. True when a window is to
// be created; false when the user cancelled or picked a path too long to keep (with a message).
bool PrepareOpenRequest(AccountOpenRequest& request, Host& host);

// A file named on the command line: File Open then goes on with it instead of its dialog.
// False, with the same message as File Open, when the path cannot be kept whole.
bool PrepareNamedRequest(AccountOpenRequest& request, const FileChoice& file, Host& host);

// Recent file k (1 to 3): fills the request from the list, then File Open goes on without its
// dialog. False when there is no record k.
bool PrepareRecentRequest(AccountOpenRequest& request, RecentFiles& recent, int k);

// The file of a new account: the name with ".cor", in the config folder.
std::string NewAccountPath(std::string_view configDirectory, std::string_view name);

// For the account window creating a new account: title becomes the name with ".cor" and
// path that file in the config folder. False, with the request unchanged, when the result
// would not fit (the New Account dialog refuses such names).
bool ApplyNewAccountPath(AccountOpenRequest& request, std::string_view configDirectory);

} // namespace corvane
