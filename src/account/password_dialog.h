#pragma once

#include "account/account_state.h"

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace corvane {

class Host;
class PasswordPromptForm;
class FilePasswordForm;

// "PasswordDialog", bound to a PasswordPromptForm.
class PasswordDialog : public QDialog {
public:
    PasswordDialog(QWidget* parent, PasswordPromptForm& form);

    void reject() override;

private:
    void ok();

    PasswordPromptForm& m_form;
    QLineEdit* m_password = nullptr;
};

// "FilePasswordDialog", or "FilePasswordAlreadyDialog" with its two radio buttons when the
// account already has a password; bound to a FilePasswordForm.
class FilePasswordDialog : public QDialog {
public:
    FilePasswordDialog(QWidget* parent, FilePasswordForm& form);

    void reject() override;

private:
    void ok();

    // The prompt's wording, the edits' limit and the warning follow the chosen form.
    void showProtection();

    FilePasswordForm& m_form;
    QLabel* m_prompt = nullptr;
    QLabel* m_warning = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirmation = nullptr;
};

// Asks for the password of a protected file; 1 when it was typed, 0 when cancelled.
int RunPasswordPrompt(QWidget* parent, Host& host, const std::string& stored);

// Asks for the password of an encrypted account until check accepts it; 1 then, 0 when
// cancelled.
int RunUnlockPrompt(QWidget* parent, Host& host, const PasswordCheck& check);

// File > Password...: returns the new has-password flag and leaves the account's password in
// password (empty when it has none).
int RunFilePasswordDialog(QWidget* parent, Host& host, std::string& password, int hasPassword);

// File > Password... with the choice of form: the key of an encrypted choice is derived here
// (about a second, under the busy pointer). nullopt when cancelled.
std::optional<PasswordChoice> RunFileProtectionDialog(QWidget* parent, Host& host,
                                                      const std::string& password, int hasPassword,
                                                      bool encrypted);

} // namespace corvane
