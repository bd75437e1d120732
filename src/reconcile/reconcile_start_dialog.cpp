/*
 * A Qt front for ReconcileStartForm, which owns the field texts, their checks and where focus
 * should go, while the dialog mirrors them. Each edit sends typed text to the form. Leaving a
 * field runs checkField, which passes the text and the leave to the form, then redraws any texts
 * the form changed and follows its focus request. OK sends every field before asking the form to
 * accept, and the dialog closes only when the form agrees.
 */
#include "reconcile/reconcile_start_dialog.h"

#include "platform/qt_ansi_validator.h"
#include "platform/qt_contrast.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_leave_check.h"
#include "platform/qt_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

ReconcileStartDialog::ReconcileStartDialog(QWidget* parent, ReconcileStartForm& form)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("ReconcileStartDialog"));
    setWindowTitle(QStringLiteral("Reconcile"));

    auto* intro = new QLabel(QStringLiteral("Enter the closing date and the ending balance "
                                            "shown on your bank statement."),
                             this);
    intro->setWordWrap(true);

    // Fields in tab order: month, day, year, balance.
    auto makeField = [this](int id, const QString& label, const QString& accessible) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(ControlName(id));
        edit->setMaxLength(static_cast<int>(ReconcileStartForm::FieldLimit(id)));
        edit->setAccessibleName(accessible);
        RefuseNonAnsi(edit);
        // textEdited fires only for the user's typing, not for setText, so showForm's redraws are
        // not sent back to the form.
        connect(edit, &QLineEdit::textEdited, this,
                [this, id](const QString& typed) { m_form.type(id, ToAnsiLossy(typed)); });
        CheckOnLeaving(edit, [this, id] { checkField(id); });
        auto* text = new QLabel(label, this);
        text->setBuddy(edit);
        m_fields[id] = edit;
        return text;
    };
    QLabel* monthLabel = makeField(ReconcileStartForm::kIdMonth, QStringLiteral("&Month"),
                                   QStringLiteral("Statement month"));
    QLabel* dayLabel = makeField(ReconcileStartForm::kIdDay, QStringLiteral("&Day"),
                                 QStringLiteral("Statement day"));
    QLabel* yearLabel = makeField(ReconcileStartForm::kIdYear, QStringLiteral("&Year"),
                                  QStringLiteral("Statement year"));
    QLabel* balanceLabel =
        makeField(ReconcileStartForm::kIdBalance, QStringLiteral("Ending &balance"),
                  QStringLiteral("Statement ending balance"));
    auto* hint =
        new QLabel(QStringLiteral("Overdrawn? Type a minus sign first, for example -25.00"), this);
    // A note, drawn quieter than the fields' labels but as readable text (disabled text is not).
    hint->setObjectName(QStringLiteral("ReconcileOverdrawnHint"));
    QPalette quiet = hint->palette();
    quiet.setColor(QPalette::WindowText, NoteTextColour());
    hint->setPalette(quiet);

    auto* date = new QHBoxLayout;
    date->addWidget(new QLabel(QStringLiteral("Statement date:"), this));
    for (auto [label, id] : {std::pair{monthLabel, ReconcileStartForm::kIdMonth},
                             std::pair{dayLabel, ReconcileStartForm::kIdDay},
                             std::pair{yearLabel, ReconcileStartForm::kIdYear}}) {
        QLineEdit* edit = m_fields[id];
        // Each date field is narrowed to the width of four digits plus 16 pixels.
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
        date->addWidget(label);
        date->addWidget(edit);
    }
    date->addStretch();

    auto* balance = new QGridLayout;
    balance->addWidget(balanceLabel, 0, 0);
    balance->addWidget(m_fields[ReconcileStartForm::kIdBalance], 0, 1);
    balance->addWidget(hint, 1, 1);
    balance->setColumnStretch(1, 1);

    QPushButton* okButton = ControlButton(this, QStringLiteral("OK"), ReconcileStartForm::kIdOk);
    okButton->setDefault(true);
    QPushButton* cancel =
        ControlButton(this, QStringLiteral("Cancel"), ReconcileStartForm::kIdCancel);
    QPushButton* help = ControlButton(this, QStringLiteral("&Help"), ReconcileStartForm::kIdHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(date);
    layout->addLayout(balance);
    layout->addLayout(
        ButtonRow(m_fields[ReconcileStartForm::kIdBalance], {okButton, cancel, help}));
    // Chains the tab order month, day, year, balance, whatever order the layouts added the widgets
    // in.
    setTabOrder(m_fields[ReconcileStartForm::kIdMonth], m_fields[ReconcileStartForm::kIdDay]);
    setTabOrder(m_fields[ReconcileStartForm::kIdDay], m_fields[ReconcileStartForm::kIdYear]);
    setTabOrder(m_fields[ReconcileStartForm::kIdYear], m_fields[ReconcileStartForm::kIdBalance]);
    // A fixed width of 420, with the height the layout asks for.
    resize(420, sizeHint().height());

    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { m_form.help(); });

    // The fields start with the form's texts, and focus goes wherever the form first asks.
    showForm();
    applyFocus();
}

// Gives nullptr for an id that has no field; the callers check for it.
QLineEdit* ReconcileStartDialog::field(int controlId) const {
    auto it = m_fields.find(controlId);
    return it == m_fields.end() ? nullptr : it->second;
}

void ReconcileStartDialog::showForm() {
    for (auto& [id, edit] : m_fields) {
        const QString text = FromAnsi(m_form.text(id));
        // Only changed texts are set, since setText would reset the cursor and selection in a
        // field the user is in.
        if (edit->text() != text)
            edit->setText(text);
    }
}

void ReconcileStartDialog::applyFocus() {
    std::optional<ReconcileStartForm::FocusRequest> request = m_form.takeFocusRequest();
    // Without a request, focus stays where the user put it.
    if (!request)
        return;
    if (QLineEdit* edit = field(request->controlId)) {
        edit->setFocus(Qt::OtherFocusReason);
        if (request->selectAll)
            edit->selectAll();
    }
}

void ReconcileStartDialog::checkField(int controlId) {
    QLineEdit* edit = field(controlId);
    // Not when the dialog is closing, nor when the focus came back already.
    if (!isVisible() || result() != 0 || !edit || edit->hasFocus())
        return;
    // The whole text is sent again before the leave, so the form checks exactly what the field
    // shows.
    m_form.type(controlId, ToAnsiLossy(edit->text()));
    m_form.leave(controlId);
    showForm();
    applyFocus();
}

void ReconcileStartDialog::ok() {
    // Every field is sent, because OK can be pressed without leaving the field being typed in.
    for (auto& [id, edit] : m_fields)
        m_form.type(id, ToAnsiLossy(edit->text()));
    const bool done = m_form.accept();
    showForm();
    if (done)
        accept();
    else
        applyFocus();
}

bool RunReconcileStartDialog(QWidget* parent, ReconcileStartForm& form) {
    ReconcileStartDialog dialog(parent, form);
    // True only on OK; the form then holds the date and balance that were entered.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace corvane
