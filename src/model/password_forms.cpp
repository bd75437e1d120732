/*
 * Holds the logic behind two password dialogs, with Host showing every message and help topic.
 * PasswordPromptForm accepts a typed password by comparing it with a stored one, or by asking a
 * supplied check whether it opens the account. FilePasswordForm validates a new password and its
 * confirmation, or removes protection, and records the chosen form. Each ok and cancel returns
 * true when the dialog may close, and the result accessors are read after that.
 */
#include "model/password_forms.h"

#include "model/storable.h"
#include "platform/ansi_text.h"
#include "platform/host.h"

#include <algorithm>

namespace corvane {

PasswordPromptForm::PasswordPromptForm(Host& host, std::string storedPassword)
    : m_host(host), m_stored(std::move(storedPassword)) {}

PasswordPromptForm::PasswordPromptForm(Host& host, PasswordCheck check)
    : m_host(host), m_check(std::move(check)) {}

PasswordPromptForm::~PasswordPromptForm() {
    WipeText(password);
    WipeText(m_stored);
}

// With a check the limit is 128; otherwise it is 20, or the stored password's length when that is
// longer, so a 25-character stored password gives 25.
int PasswordPromptForm::editLimit() const {
    if (m_check)
        return kEncryptedPasswordMax;
    return std::max(kPasswordEditLimit, static_cast<int>(m_stored.size()));
}

bool PasswordPromptForm::ok() {
    if (password.empty()) {
        m_host.messageBox("Please enter a password ", "Need Password");
        return false;
    }
    if (m_check) {
        // The check gets the AnsiToFileName form of the typed text, and that converted copy goes
        // through WipeText as soon as the answer is known.
        std::string passphrase = AnsiToFileName(password);
        const bool opens = m_check(passphrase);
        WipeText(passphrase);
        if (!opens) {
            m_host.messageBox(
                "Incorrect, please enter again.  Don't forget to use the correct case.",
                "Incorrect Password");
            return false;
        }
        // m_result becomes 1 only on acceptance; a refusal keeps the dialog open and leaves
        // m_result as it was.
        m_result = 1;
        return true;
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

// A protected account that is not encrypted starts Scrambled; an unprotected or encrypted one
// starts Encrypted, and m_resultProtection starts equal to it.
FilePasswordForm::FilePasswordForm(Host& host, std::string currentPassword, int hasPassword,
                                   bool encrypted)
    : m_host(host), m_working(std::move(currentPassword)), m_entryFlag(hasPassword ? 1 : 0),
      m_flag(m_entryFlag), m_entryEncrypted(m_entryFlag && encrypted),
      m_protection(m_entryFlag && !encrypted ? Protection::Scrambled : Protection::Encrypted),
      m_resultProtection(m_protection) {
    // Only a scrambled account's password is known, so only then do both edits start filled with
    // it.
    if (m_entryFlag && !encrypted) {
        password = m_working;
        confirmation = m_working;
    }
}

FilePasswordForm::~FilePasswordForm() {
    WipeText(password);
    WipeText(confirmation);
    WipeText(m_working);
}

int FilePasswordForm::maxLength() const {
    return m_protection == Protection::Encrypted ? kEncryptedPasswordMax : kPasswordMaxLength;
}

std::string FilePasswordForm::resultPassphrase() const {
    return AnsiToFileName(m_working);
}

bool FilePasswordForm::ok() {
    // Removing skips every check on the edits, and the notice about older copies appears only when
    // the account had a password on entry.
    if (m_mode == Mode::Remove) {
        m_working.clear();
        m_flag = 0;
        if (m_entryFlag)
            m_host.messageBox(kOldPasswordKept, "File Password", MessageButtons::Ok,
                              MessageIcon::Information);
        return true;
    }
    // The checks run in this order, so a 15-character scrambled password that also mismatches gets
    // the ten-character message rather than the mismatch one.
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
    if (m_protection == Protection::Scrambled &&
        password.size() > static_cast<std::size_t>(kPasswordMaxLength)) {
        m_host.messageBox("The maximum size for a password is ten characters ",
                          "Smaller Password Please");
        return false;
    }
    if (password.size() > static_cast<std::size_t>(kEncryptedPasswordMax)) {
        m_host.messageBox("The maximum size for a password is " +
                              std::to_string(kEncryptedPasswordMax) + " characters ",
                          "Smaller Password Please");
        return false;
    }
    if (password != confirmation) {
        m_host.messageBox("The two passwords don't match, please retype them", "Error");
        return false;
    }
    // Anything but the same password in the same form leaves older copies on the old one.
    const bool changed =
        m_entryEncrypted || m_working != password || m_protection != m_resultProtection;
    m_working = password;
    m_flag = 1;
    m_resultProtection = m_protection;
    if (m_entryFlag && changed)
        m_host.messageBox(kOldPasswordKept, "File Password", MessageButtons::Ok,
                          MessageIcon::Information);
    return true;
}

// Cancel leaves m_working, m_flag and m_resultProtection as the constructor set them, so the
// results describe the account as it came in.
bool FilePasswordForm::cancel() {
    return true;
}

void FilePasswordForm::help() {
    m_host.help(kPasswordHelpTopic);
}

} // namespace corvane
