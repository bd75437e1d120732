#pragma once

#include <QDialog>

#include <string>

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

    FilePasswordForm& m_form;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirmation = nullptr;
};

// Asks for the password of a protected file; 1 when it was typed, 0 when cancelled.
int RunPasswordPrompt(QWidget* parent, Host& host, const std::string& stored);

// File > Password...: returns the new has-password flag and leaves the account's password in
// password (empty when it has none).
int RunFilePasswordDialog(QWidget* parent, Host& host, std::string& password, int hasPassword);

} // namespace corvane
