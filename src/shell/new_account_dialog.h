#pragma once

#include "program/new_account_form.h"

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class QWidget;

namespace corvane {

class Host;

// "NewAccountDialog", bound to a NewAccountForm.
class NewAccountDialog : public QDialog {
public:
    NewAccountDialog(QWidget* parent, NewAccountForm& form);

    void reject() override;

protected:
private:
    void ok();
    void checkBalance();
    void applyFocus();

    NewAccountForm& m_form;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_balance = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
};

// Runs the New Account dialog; nothing when it was cancelled. The name is checked against the
// files in configDirectory, where the new account will be written.
// pathInUse tells the names that another window already has open.
std::optional<NewAccountResult>
RunNewAccountDialog(QWidget* parent, Host& host, const std::string& configDirectory,
                    const std::function<bool(const std::string& path)>& pathInUse = {});

} // namespace corvane
