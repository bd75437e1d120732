#include "model/password_forms.h"

#include "model/storable.h"
#include "platform/host.h"

#include <algorithm>

namespace corvane {

PasswordPromptForm::PasswordPromptForm(Host& host, std::string storedPassword)
    : m_host(host), m_stored(std::move(storedPassword)) {}

int PasswordPromptForm::editLimit() const {
    return std::max(kPasswordEditLimit, static_cast<int>(m_stored.size()));
}

bool PasswordPromptForm::ok() {
    if (password.empty()) {
        m_host.messageBox("Please enter a password ", "Need Password");
        return false;
    }
    // Control characters count for nothing: an older build stored a pasted line feed or
    // 0x1A with the password, and the file must open with what the user typed then or now.
    if (password != m_stored && RemoveControlChars(password) != RemoveControlChars(m_stored)) {
        m_host.messageBox("Incorrect, please enter again.  Don't forget to use the correct case.",
                          "Incorrect Password");
        return false;
    }
    m_result = 1;
    return true;
}

bool PasswordPromptForm::cancel() {
    m_result = 0;
    return true;
}

void PasswordPromptForm::help() {
    m_host.help(kPasswordHelpTopic);
}

FilePasswordForm::FilePasswordForm(Host& host, std::string currentPassword, int hasPassword)
    : m_host(host), m_working(std::move(currentPassword)), m_entryFlag(hasPassword ? 1 : 0),
      m_flag(m_entryFlag) {
    if (m_entryFlag) {
        password = m_working;
        confirmation = m_working;
    }
}

bool FilePasswordForm::ok() {
    if (m_mode == Mode::Remove) {
        m_working.clear();
        m_flag = 0;
        return true;
    }
    if (password.empty() || confirmation.empty()) {
        m_host.messageBox("Please type the password in both the password and confirmation "
                          "fields ",
                          "Insufficient Information");
        return false;
    }
    if (HasControlChar(password) || HasControlChar(confirmation)) {
        m_host.messageBox(kPasswordControlMessage, "Invalid Password");
        return false;
    }
    if (password.size() > static_cast<std::size_t>(kPasswordMaxLength)) {
        m_host.messageBox("The maximum size for a password is ten characters ",
                          "Smaller Password Please");
        return false;
    }
    if (password != confirmation) {
        m_host.messageBox("The two passwords don't match, please retype them", "Error");
        return false;
    }
    m_working = password;
    m_flag = 1;
    return true;
}

bool FilePasswordForm::cancel() {
    return true;
}

void FilePasswordForm::help() {
    m_host.help(kPasswordHelpTopic);
}

} // namespace corvane
