/*
 * Shows a StartingBalanceForm's amount in an edit field with CHANGE, QUIT and Help buttons, and
 * hands each action to the form, which decides whether the dialog ends. The field's text is copied
 * into form.amount before each check, so the form judges what is typed at that moment. When the
 * form refuses, the dialog stays open and the field gets the focus back. RunStartingBalanceDialog
 * builds the form and the dialog on the stack, runs the dialog modally and returns the form's
 * result.
 */
#include "account/starting_balance_dialog.h"

#include "platform/qt_ansi_validator.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_leave_check.h"
#include "platform/qt_text.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

StartingBalanceDialog::StartingBalanceDialog(QWidget* parent, StartingBalanceForm& form)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("StartingBalanceDialog"));
    setWindowTitle(QStringLiteral("Starting Balance"));

    auto* text = new QLabel(QStringLiteral("Below is your starting balance.  You can change it by "
                                           "using the CHANGE button, but this is generally not a "
                                           "good idea.  Refer to Help for more information."),
                            this);
    text->setWordWrap(true);
    m_amount = new QLineEdit(FromAnsi(m_form.amount), this);
    m_amount->setObjectName(ControlName(StartingBalanceForm::kAmountId));
    m_amount->setAccessibleName(QStringLiteral("Starting balance"));
    m_amount->setAccessibleDescription(text->text());
    RefuseNonAnsi(m_amount);
    // checkAmount runs when the field loses the focus, so a bad amount is reported before another
    // control is used, not only at CHANGE.
    CheckOnLeaving(m_amount, [this] { checkAmount(); });

    QPushButton* change =
        ControlButton(this, QStringLiteral("CHANGE"), StartingBalanceForm::kChangeId);
    // CHANGE is the default button, so Enter in the field tries the change.
    change->setDefault(true);
    QPushButton* quit = ControlButton(this, QStringLiteral("QUIT"), StartingBalanceForm::kQuitId);
    QPushButton* help = ControlButton(this, QStringLiteral("Help"), StartingBalanceForm::kHelpId);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_amount);
    layout->addLayout(ButtonRow(m_amount, {change, quit, help}));
    resize(380, sizeHint().height());

    connect(change, &QPushButton::clicked, this, [this] { this->change(); });
    connect(quit, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { m_form.help(); });

    applyFocus();
}

void StartingBalanceDialog::change() {
    m_form.amount = ToAnsiLossy(m_amount->text());
    // A refusal (confirmation cancelled or amount unreadable) keeps the dialog open and returns
    // the focus to the field.
    if (m_form.change())
        accept();
    else
        applyFocus();
}

// Overridden so that Escape and the close box go through the form's quit too, not only the QUIT
// button.
void StartingBalanceDialog::reject() {
    if (m_form.quit())
        QDialog::reject();
}

void StartingBalanceDialog::checkAmount() {
    // Skips the check while the dialog is hidden, once it has been accepted (result() nonzero), or
    // while the field still holds the focus, so a focus change caused by closing raises no error
    // box.
    if (!isVisible() || result() != 0 || m_amount->hasFocus())
        return;
    m_form.amount = ToAnsiLossy(m_amount->text());
    if (!m_form.leaveAmount())
        applyFocus();
}

void StartingBalanceDialog::applyFocus() {
    m_amount->setFocus();
}

Cents RunStartingBalanceDialog(QWidget* parent, Host& host, Cents current) {
    StartingBalanceForm form(host, current);
    StartingBalanceDialog dialog(parent, form);
    dialog.exec();
    // The form's result is the balance passed in unless CHANGE ended the dialog, so QUIT returns
    // the old balance.
    return form.result();
}

} // namespace corvane
