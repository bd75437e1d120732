/*
 * Builds a Qt dialog whose fields mirror a NewAccountForm, which holds the account name and
 * starting balance and judges them. When the user presses OK, cancels or leaves the balance field,
 * the dialog copies the field texts into the form as ANSI and asks the form. A refusal keeps the
 * dialog open and moves focus to whichever field the form names. RunNewAccountDialog builds the
 * form, adds the path-in-use check, runs the dialog modally and returns the form's result only
 * after acceptance.
 */
#include "shell/new_account_dialog.h"

#include "platform/qt_ansi_validator.h"
#include "platform/qt_leave_check.h"
#include "platform/qt_text.h"
#include "program/program_settings.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Object names are "id" followed by the form's control id, so an id of 7 gives "id7".
QString idName(int id) {
    return QStringLiteral("id%1").arg(id);
}

QPushButton* button(QWidget* parent, const char* text, int id) {
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(idName(id));
    // A click leaves the focus in the field, so clicking a button never triggers the balance
    // check of the field being left; Tab still reaches the buttons.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

NewAccountDialog::NewAccountDialog(QWidget* parent, NewAccountForm& form)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("NewAccountDialog"));
    setWindowTitle(QStringLiteral("New Account"));

    auto* nameLabel = new QLabel(QStringLiteral("Enter a file name for this account (do not "
                                                "include an extension, Corvane will generate an "
                                                "extension):"),
                                 this);
    nameLabel->setWordWrap(true);
    // Both fields start from the text the form already holds, converted from ANSI.
    m_name = new QLineEdit(FromAnsi(m_form.name), this);
    m_name->setObjectName(idName(NewAccountForm::kNameId));
    m_name->setAccessibleName(QStringLiteral("File name"));
    m_name->setAccessibleDescription(nameLabel->text());
    RefuseNonAnsi(m_name);
    auto* balanceLabel = new QLabel(QStringLiteral("Enter a Starting Balance:"), this);
    m_balance = new QLineEdit(FromAnsi(m_form.balance), this);
    m_balance->setObjectName(idName(NewAccountForm::kBalanceId));
    m_balance->setAccessibleName(balanceLabel->text());
    RefuseNonAnsi(m_balance);
    // The balance is checked as soon as focus leaves its field, not only when OK is pressed.
    CheckOnLeaving(m_balance, [this] { checkBalance(); });

    m_ok = button(this, "&OK", NewAccountForm::kOkId);
    // As the default button, OK also runs when Enter is pressed in either field.
    m_ok->setDefault(true);
    m_cancel = button(this, "&Cancel", NewAccountForm::kCancelId);
    m_help = button(this, "&Help", NewAccountForm::kHelpId);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(balanceLabel);
    layout->addWidget(m_balance);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    row->addWidget(m_help);
    layout->addLayout(row);
    // The width starts at 420 pixels and the height is whatever the layout asks for.
    resize(420, sizeHint().height());

    setTabOrder(m_name, m_balance);
    setTabOrder(m_balance, m_ok);
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_help);

    connect(m_ok, &QPushButton::clicked, this, [this] { ok(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_help, &QPushButton::clicked, this, [this] { m_form.help(); });

    // Initial focus goes to whichever field the form names.
    applyFocus();
}

// Both fields are copied into the form first, so the form judges what is on screen. ToAnsiLossy
// may replace characters that have no ANSI form.
void NewAccountDialog::ok() {
    m_form.name = ToAnsiLossy(m_name->text());
    m_form.balance = ToAnsiLossy(m_balance->text());
    if (m_form.ok())
        accept();
    else
        applyFocus();
}

// Escape and closing the window also arrive here through QDialog. If form.cancel() returns false,
// the dialog stays open.
void NewAccountDialog::reject() {
    if (m_form.cancel())
        QDialog::reject();
}

// This does nothing while the dialog is hidden or after accept() or reject() has set a nonzero
// result. It also waits while the balance field still has focus, so that only a real departure
// from the field triggers the check.
void NewAccountDialog::checkBalance() {
    if (!isVisible() || result() != 0 || m_balance->hasFocus())
        return;
    m_form.balance = ToAnsiLossy(m_balance->text());
    // A refused balance sends focus to the field the form picks.
    if (!m_form.leaveBalance())
        applyFocus();
}

// Any id other than kBalanceId, including an unexpected one, focuses the name field.
void NewAccountDialog::applyFocus() {
    if (m_form.focus() == NewAccountForm::kBalanceId)
        m_balance->setFocus();
    else
        m_name->setFocus();
}

std::optional<NewAccountResult>
RunNewAccountDialog(QWidget* parent, Host& host, const std::string& configDirectory,
                    const std::function<bool(const std::string& path)>& pathInUse) {
    // The form lives on the stack for as long as the dialog that holds a reference to it.
    NewAccountForm form(host, configDirectory);
    form.pathInUse = pathInUse;
    NewAccountDialog dialog(parent, form);
    // Both Cancel and closing the window give std::nullopt; only acceptance reads form.result().
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.result();
}

} // namespace corvane
