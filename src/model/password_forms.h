#pragma once

#include <string>

namespace corvane {

class Host;

inline constexpr int kPasswordHelpTopic = 650;
inline constexpr int kPasswordMaxLength = 10;
// The edits take a few more characters than a password may have, so that an over-long one
// is answered with a message instead of being cut silently.
inline constexpr int kPasswordEditLimit = 20;

inline constexpr const char* kPasswordControlMessage =
    "A password cannot hold a line feed, a tab or another control character.  Please type it "
    "again without them.";

// "PasswordDialog": asks for the password of a protected file until it is typed exactly or
// the user cancels.
class PasswordPromptForm {
public:
    PasswordPromptForm(Host& host, std::string storedPassword);

    std::string password; // the masked edit

    // Each returns true when the dialog closes.
    bool ok();
    bool cancel();
    void help();

    int result() const { return m_result; }
    // The edit takes the whole stored password, however long the file made it.
    int editLimit() const;

private:
    Host& m_host;
    std::string m_stored;
    int m_result = 0;
};

// "FilePasswordDialog" (no password yet) or "FilePasswordAlreadyDialog" (with the two radio
// buttons): sets, changes or removes the password of an account.
class FilePasswordForm {
public:
    enum class Mode { Set, Remove };

    FilePasswordForm(Host& host, std::string currentPassword, int hasPassword);

    bool alreadyProtected() const { return m_entryFlag != 0; }

    std::string password; // the masked edits
    std::string confirmation;

    void chooseChange() { m_mode = Mode::Set; }
    void chooseRemove() { m_mode = Mode::Remove; }
    Mode mode() const { return m_mode; }

    bool ok();
    bool cancel();
    void help();

    // After the dialog: the password the account keeps and whether it has one.
    const std::string& resultPassword() const { return m_working; }
    int resultFlag() const { return m_flag; }

private:
    Host& m_host;
    std::string m_working;
    int m_entryFlag;
    int m_flag;
    Mode m_mode = Mode::Set;
};

} // namespace corvane
