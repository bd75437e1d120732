/*
 * Checks the New Account dialog's name and starting balance before the dialog may end, showing
 * each refusal in the host's message box and moving the focus to the field at fault. ok() runs the
 * name checks in a fixed order (empty, too long, unsafe characters, a file already on disk, a path
 * pathInUse reports) and then the balance, and stores the result only when all pass; cancel()
 * clears it. leaveBalance() runs the same amount check as the balance field loses the focus,
 * without changing the typed text.
 */
#include "program/new_account_form.h"

#include "platform/ansi_text.h"
#include "platform/host.h"
#include "program/account_open_request.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace corvane {

namespace {

// The longest file name common Linux file systems allow.
constexpr std::size_t kFileNameMax = 255;

// symlink_status does not follow links, so a dangling link still counts as a file here. Any error
// other than "not found" reads as no file.
bool fileExists(const std::string& path) {
    std::error_code ec;
    auto status = std::filesystem::symlink_status(path, ec);
    return !ec && status.type() != std::filesystem::file_type::not_found;
}

} // namespace

// Bytes are tested as unsigned, so bytes of 0x80 and above pass while 0x00 to 0x1F, DEL and "/"
// are refused. An empty name passes here; checkName refuses it before this is reached.
bool IsSafeAccountName(const std::string& name) {
    if (name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto b = static_cast<unsigned char>(c);
        return b == '/' || b < 0x20 || b == 0x7F;
    });
}

NewAccountForm::NewAccountForm(Host& host, std::string configDirectory)
    : m_host(host), m_configDirectory(std::move(configDirectory)) {}

// The smallest of three bounds: kNameRefused - 1, the file name limit less the extension, and the
// path room less the folder's length. If the folder is as long as the room or longer, the result
// is 0 and every name fails the length check.
std::size_t NewAccountForm::maxNameLength() const {
    const std::size_t extension = std::string_view(kAccountExtension).size();
    std::size_t longest = kNameRefused - 1;
    longest = std::min(longest, kFileNameMax - extension);
    const std::size_t pathRoom = kAccountPathLimit - extension;
    // Compared first because the sizes are unsigned: subtracting a longer folder would wrap to a
    // huge limit.
    longest =
        std::min(longest, pathRoom > m_configDirectory.size() ? pathRoom - m_configDirectory.size()
                                                              : std::size_t{0});
    return longest;
}

bool NewAccountForm::checkName() {
    if (name.empty()) {
        m_host.messageBox("Please enter an account name", "Need a Name");
        m_focus = kNameId;
        return false;
    }
    // The raw size is checked before conversion; the limit applies to the name as AnsiToFileName
    // gives it, the form used in the path.
    if (name.size() >= kNameRefused || AnsiToFileName(name).size() > maxNameLength()) {
        m_host.messageBox("The account name is too long.  Please shorten it.",
                          "Account Name Error");
        m_focus = kNameId;
        return false;
    }
    if (!IsSafeAccountName(name)) {
        m_host.messageBox("The account name cannot contain a slash (/) or a control character, "
                          "and cannot be a single or double dot.  Please change it.",
                          "Account Name Error");
        m_focus = kNameId;
        return false;
    }
    // Saving the new account would replace the file without a word.
    if (fileExists(NewAccountPath(m_configDirectory, name))) {
        m_host.messageBox("There is already an account with this name.  Please choose another "
                          "name.",
                          "Account Name Error");
        m_focus = kNameId;
        return false;
    }
    // Two unsaved accounts of one name: the first save would overwrite the other.
    if (pathInUse && pathInUse(NewAccountPath(m_configDirectory, name))) {
        m_host.messageBox("An account with this name is already open in another window.  "
                          "Please choose another name.",
                          "Account Name Error");
        m_focus = kNameId;
        return false;
    }
    return true;
}

// text is passed by reference so ParseField can rewrite it; ok() then reads the rewritten copy
// with ParseLong.
bool NewAccountForm::checkAmount(std::string& text) {
    if (ParseField(text, 'a'))
        return true;
    m_host.messageBox("Please enter the amount as a number with a decimal  point, for example: "
                      "123.45",
                      "Need to Enter an Amount");
    m_focus = kBalanceId;
    return false;
}

// The name is checked first, so its message wins when both fields are wrong. A refused OK leaves
// m_result as it was.
bool NewAccountForm::ok() {
    if (!checkName())
        return false;
    if (balance.empty()) {
        m_host.messageBox("Please enter an Starting Balance", "Need a Start Balance");
        m_focus = kBalanceId;
        return false;
    }
    std::string cents = balance;
    if (!checkAmount(cents))
        return false;
    m_result = NewAccountResult{name, ParseLong(cents)};
    return true;
}

// Clearing the result makes result() empty, which is what tells the caller the dialog did not end
// with OK.
bool NewAccountForm::cancel() {
    m_result.reset();
    return true;
}

void NewAccountForm::help() {
    m_host.help(kHelpTopic);
}

bool NewAccountForm::leaveBalance() {
    // An empty field is let go here; ok() refuses it with its own message.
    if (balance.empty())
        return true;
    // The field keeps what was typed; OK reads and normalises it again.
    std::string cents = balance;
    return checkAmount(cents);
}

} // namespace corvane
