#pragma once

#include "model/encrypted_account.h"

#include <string>

namespace corvane {

class Host;

inline constexpr int kPasswordHelpTopic = 650;
inline constexpr int kPasswordMaxLength = 10;
// The edits take a few more characters than a password may have, so that an over-long one
// is answered with a message instead of being cut silently.
inline constexpr int kPasswordEditLimit = 20;
// An encrypted account's password may be a long phrase; the scrambled form keeps the old limit
// that older copies of the program hold to.
inline constexpr int kEncryptedPasswordMax = 128;

inline constexpr const char* kPasswordControlMessage =
    "A password cannot hold a line feed, a tab or another control character.  Please type it "
    "again without them.";

// "PasswordDialog": asks for the password of a protected file until it is typed exactly or
// the user cancels.
class PasswordPromptForm {
public:
    PasswordPromptForm(Host& host, std::string storedPassword);
    // For an encrypted account: check says whether a password (as UTF-8, as age takes it)
    // opens it.
    PasswordPromptForm(Host& host, PasswordCheck check);
    ~PasswordPromptForm();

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
    PasswordCheck m_check;
    int m_result = 0;
};

// "FilePasswordDialog" (no password yet) or "FilePasswordAlreadyDialog" (with the two radio
// buttons): sets, changes or removes the password of an account.
class FilePasswordForm {
public:
    enum class Mode { Set, Remove };
    // Encrypted: the whole file in the age format under a key from the password; scrambled:
    // the older, readable form.
    enum class Protection { Encrypted, Scrambled };

    // encrypted: the account is encrypted now (its password is not known, so the edits start
    // empty).
    FilePasswordForm(Host& host, std::string currentPassword, int hasPassword,
                     bool encrypted = false);
    ~FilePasswordForm();

    bool alreadyProtected() const { return m_entryFlag != 0; }

    std::string password; // the masked edits
    std::string confirmation;

    void chooseChange() { m_mode = Mode::Set; }
    void chooseRemove() { m_mode = Mode::Remove; }
    Mode mode() const { return m_mode; }
    // A new password is encrypted unless the user chooses otherwise; a protected account
    // starts in the form it is in.
    void chooseProtection(Protection p) { m_protection = p; }
    Protection protection() const { return m_protection; }
    // The longest password the chosen form takes.
    int maxLength() const;

    bool ok();
    bool cancel();
    void help();

    // After the dialog: the password the account keeps and whether it has one.
    const std::string& resultPassword() const { return m_working; }
    int resultFlag() const { return m_flag; }
    bool resultEncrypted() const { return m_flag && m_resultProtection == Protection::Encrypted; }
    // The password as the age format takes it (UTF-8), for an encrypted result.
    std::string resultPassphrase() const;

private:
    Host& m_host;
    std::string m_working;
    int m_entryFlag;
    int m_flag;
    bool m_entryEncrypted;
    Mode m_mode = Mode::Set;
    Protection m_protection;
    Protection m_resultProtection;
};

// What the dialog says of each form, and the one warning for encryption.
inline constexpr const char* kEncryptedChoice = "Encrypted (recommended)";
inline constexpr const char* kEncryptedExplained =
    "The whole file is encrypted with your password; without it nobody can read the account, "
    "and the age tool (age -d) opens it on any computer.";
inline constexpr const char* kScrambledChoice =
    "Scrambled (older copies of the program can read it)";
inline constexpr const char* kScrambledExplained =
    "The file is only disguised: it keeps casual eyes out, but anyone with the file and some "
    "effort can read it.";
inline constexpr const char* kForgottenWarning =
    "If you forget an encrypted account's password, the account cannot be recovered: nobody, "
    "Corvane included, can open it without the password.";
inline constexpr const char* kOldPasswordKept =
    "Earlier versions of this account and copies of its file keep the old password (or none): "
    "this change protects only what is saved from now on.";

} // namespace corvane
