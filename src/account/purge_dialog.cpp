/*
 * Builds the Qt dialog for Edit > Purge and binds its controls to a PurgeForm, which does all the
 * checking and holds the answer. The dialog copies the number field's text into form.number before
 * each check, whether from OK or from the focus leaving the field. When the form refuses the text,
 * the focus goes back into the field with the text selected. RunPurgeDialog owns both objects
 * while exec runs and reports the form's result only when the dialog was accepted.
 */
#include "account/purge_dialog.h"

#include "platform/qt_ansi_validator.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_leave_check.h"
#include "platform/qt_text.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

PurgeDialog::PurgeDialog(QWidget* parent, PurgeForm& form) : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("PurgeDialog"));
    setWindowTitle(QStringLiteral("Purge Entries"));

    // Information only: it never takes the focus, so it never shows a caret.
    m_information = new QPlainTextEdit(FromAnsi(m_form.information()), this);
    m_information->setObjectName(ControlName(PurgeForm::kInformationId));
    m_information->setAccessibleName(QStringLiteral("Information"));
    m_information->setReadOnly(true);
    m_information->setFocusPolicy(Qt::NoFocus);
    m_information->setTextInteractionFlags(Qt::NoTextInteraction);
    // Tall enough for three lines of the dialog's font, whatever that font is.
    m_information->setFixedHeight(m_information->fontMetrics().lineSpacing() * 3);

    auto* label = new QLabel(QStringLiteral("Number of Entries to Purge:"), this);
    m_number = new QLineEdit(FromAnsi(m_form.number), this);
    m_number->setObjectName(ControlName(PurgeForm::kNumberId));
    RefuseNonAnsi(m_number);
    label->setBuddy(m_number);
    // The check runs when the focus leaves the field, so a bad number is caught before OK is
    // pressed.
    CheckOnLeaving(m_number, [this] { checkNumber(); });

    QPushButton* ok = ControlButton(this, QStringLiteral("OK"), PurgeForm::kOkId);
    ok->setDefault(true);
    QPushButton* cancel = ControlButton(this, QStringLiteral("Cancel"), PurgeForm::kCancelId);
    QPushButton* help = ControlButton(this, QStringLiteral("Help"), PurgeForm::kHelpId);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_information);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(label);
    numberRow->addWidget(m_number);
    layout->addLayout(numberRow);
    layout->addLayout(ButtonRow(m_number, {ok, cancel, help}));

    connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { m_form.help(); });

    applyFocus();
}

void PurgeDialog::ok() {
    // The form sees the field only through number, so the text is copied in before every check.
    m_form.number = ToAnsiLossy(m_number->text());
    if (m_form.ok())
        accept();
    else
        applyFocus();
}

// Escape and the window's close box arrive here too, since this overrides QDialog::reject;
// PurgeForm::cancel always agrees and sets its result to 0.
void PurgeDialog::reject() {
    if (m_form.cancel())
        QDialog::reject();
}

void PurgeDialog::checkNumber() {
    // Leaving the field also happens while the dialog closes (result already set) or while the
    // focus returns to the field; checking then would give a second message or pull the focus
    // back.
    if (!isVisible() || result() != 0 || m_number->hasFocus())
        return;
    m_form.number = ToAnsiLossy(m_number->text());
    if (!m_form.leaveNumber())
        applyFocus();
}

void PurgeDialog::applyFocus() {
    m_number->setFocus();
    m_number->selectAll();
}

int RunPurgeDialog(QWidget* parent, Host& host, int entryCount) {
    PurgeForm form(host, entryCount);
    PurgeDialog dialog(parent, form);
    dialog.exec();
    // Cancel or closing gives 0 even if the form had stored a count from an earlier OK.
    return dialog.result() == QDialog::Accepted ? form.result() : 0;
}

} // namespace corvane
