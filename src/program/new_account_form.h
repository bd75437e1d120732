#pragma once

#include "model/money.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace corvane {

class Host;

// What the New Account dialog hands back: the account's name (no extension) and its starting
// balance.
struct NewAccountResult {
    std::string name;
    Cents startingBalance = 0;
};

// "NewAccountDialog": asks for the name and starting balance of a new account. The name
// becomes a file in the config folder, so it is checked to stay inside it.
class NewAccountForm {
public:
    static constexpr int kNameId = 173;
    static constexpr int kBalanceId = 172;
    static constexpr int kOkId = 170;
    static constexpr int kCancelId = 2;
    static constexpr int kHelpId = 171;
    static constexpr int kHelpTopic = 350;
    // A name of this many characters or more is refused outright.
    static constexpr std::size_t kNameRefused = 512;

    NewAccountForm(Host& host, std::string configDirectory);

    std::string name;    // edit 173
    std::string balance; // edit 172
    // Whether another account window already has the file at a path (an unsaved new account
    // has no file on disk yet).
    std::function<bool(const std::string& path)> pathInUse;

    // Each returns true when the dialog ends.
    bool ok();
    bool cancel();
    void help();

    // The balance field lost the focus. False when its text was refused (the focus goes back).
    bool leaveBalance();

    // The control that should hold the focus.
    int focus() const { return m_focus; }

    // Set when OK ended the dialog.
    const std::optional<NewAccountResult>& result() const { return m_result; }

    // The longest name that still makes a file name and a path the program can hold.
    std::size_t maxNameLength() const;

private:
    bool checkName();
    bool checkAmount(std::string& text);

    Host& m_host;
    std::string m_configDirectory;
    int m_focus = kNameId;
    std::optional<NewAccountResult> m_result;
};

// Whether a typed account name is usable as a file name inside one folder: no "/", no
// control character, and not "." or "..".
bool IsSafeAccountName(const std::string& name);

} // namespace corvane
