/*
 * Builds the Qt widgets for the add-reminder form and copies their text into it when OK is
 * pressed. Each edit and the Help button are named "id" plus the form's control id, and the edits
 * refuse non-ANSI input. When a check fails the dialog stays open. It shows the amount text the
 * form left and focuses, with selection, the field the form names.
 */
#include "reminders/add_reminders_dialog.h"

#include "platform/qt_ansi_validator.h"
#include "platform/qt_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// For example, 261 gives "id261".
QString objectId(int controlId) {
    return QStringLiteral("id%1").arg(controlId);
}

} // namespace

AddRemindersDialog::AddRemindersDialog(Host& host, ReminderStore& store, QWidget* parent)
    : QDialog(parent), m_form(host, store) {
    setWindowTitle(QStringLiteral("Add a Reminder"));

    auto* grid = new QGridLayout;
    // Puts the label in column 0 of the given row, with the edit as its buddy, and the edit in
    // column 1.
    auto addEdit = [&](int row, int controlId, const char* label) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(objectId(controlId));
        RefuseNonAnsi(edit);
        auto* text = new QLabel(QString::fromLatin1(label), this);
        text->setBuddy(edit);
        grid->addWidget(text, row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    m_remindDay = addEdit(0, AddRemindersForm::kIdRemindDay, "Day of Month to Remind");
    m_dueDay = addEdit(1, AddRemindersForm::kIdDueDay, "Day of Month Payment is Due");
    m_amount = addEdit(2, AddRemindersForm::kIdAmount, "Amount of Payment");
    m_description =
        addEdit(3, AddRemindersForm::kIdDescription, "Brief (24 character or less) description");
    // No more than the form takes, so nothing typed is cut off unseen.
    m_description->setMaxLength(static_cast<int>(AddRemindersForm::kDescriptionLength));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // OK and Cancel take the fixed names id1 and id2 rather than a form constant.
    ok->setObjectName(QStringLiteral("id1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("id2"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(objectId(AddRemindersForm::kIdHelp));
    // Help is kept from being auto-default, so Enter still goes to OK.
    help->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &AddRemindersDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &AddRemindersDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_form.help(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

QLineEdit* AddRemindersDialog::edit(int controlId) const {
    switch (controlId) {
    case AddRemindersForm::kIdRemindDay:
        return m_remindDay;
    case AddRemindersForm::kIdDueDay:
        return m_dueDay;
    case AddRemindersForm::kIdAmount:
        return m_amount;
    case AddRemindersForm::kIdDescription:
        return m_description;
    default:
        return nullptr;
    }
}

// Overrides QDialog::accept, so OK closes only after the form's checks pass. All four texts are
// converted lossily to ANSI first.
void AddRemindersDialog::accept() {
    m_form.remindDay = ToAnsiLossy(m_remindDay->text());
    m_form.dueDay = ToAnsiLossy(m_dueDay->text());
    m_form.amount = ToAnsiLossy(m_amount->text());
    m_form.description = ToAnsiLossy(m_description->text());
    if (m_form.ok()) {
        QDialog::accept();
        return;
    }
    // The amount is shown again because ok() clears it when it refuses an amount. The other fields
    // keep their text.
    m_amount->setText(FromAnsi(m_form.amount));
    // A focus of 0 maps to no edit, so nothing is focused.
    if (QLineEdit* field = edit(m_form.focus())) {
        field->setFocus();
        field->selectAll();
    }
}

} // namespace corvane
