/*
 * Builds the Qt window for a WhatIfForm and carries values between the two. The constructor lays
 * out a debits group, a deposits group, a read-only results box and Quit and Help buttons. Each
 * Figure Balance click copies the three fields into the form, runs one of its questions, shows the
 * form's results text and moves the focus to the field the form refused. RunWhatIfDialog creates
 * the form and dialog for a single modal run.
 */
#include "tools/what_if_dialog.h"

#include "model/entry.h"
#include "platform/qt_ansi_validator.h"
#include "platform/qt_dialog_parts.h"
#include "platform/qt_named_combo.h"
#include "platform/qt_text.h"
#include "program/comment_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Each amount field is named after its control id and refuses characters that are not ANSI.
QLineEdit* AmountEdit(QWidget* parent, int id) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(ControlName(id));
    RefuseNonAnsi(edit);
    return edit;
}

} // namespace

WhatIfDialog::WhatIfDialog(WhatIfForm& form, QWidget* parent) : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("WhatIfDialog"));
    setWindowTitle(QStringLiteral("What If..."));

    NameEditableComboBoxes();
    m_payee = new QComboBox(this);
    m_payee->setObjectName(ControlName(WhatIfForm::kIdPayee));
    m_payee->setEditable(true);
    // A payee is picked or typed; typing adds nothing to the list and completes nothing.
    m_payee->setInsertPolicy(QComboBox::NoInsert);
    m_payee->setCompleter(nullptr);
    // No comment is longer, so a longer payee could never match.
    m_payee->lineEdit()->setMaxLength(static_cast<int>(CommentText::capacity));
    RefuseNonAnsi(m_payee->lineEdit());
    for (const std::string& item : m_form.payeeItems())
        m_payee->addItem(FromAnsi(item));
    // The payee starts with nothing chosen and empty text, so figuring debits at once sends an
    // empty payee, which the form refuses.
    m_payee->setCurrentIndex(-1);
    m_payee->setEditText(QString());

    m_debitAmount = AmountEdit(this, WhatIfForm::kIdDebitAmount);
    m_depositAmount = AmountEdit(this, WhatIfForm::kIdDepositAmount);
    // The labels read as the group's sentence: "... if all debits to: ... were this amount:".
    m_payee->setAccessibleName(QStringLiteral("Debits to"));
    // The editable combo's inner line edit is what takes the focus, so it is given the same name.
    m_payee->lineEdit()->setAccessibleName(m_payee->accessibleName());
    m_debitAmount->setAccessibleName(QStringLiteral("Debit amount"));
    m_depositAmount->setAccessibleName(QStringLiteral("Deposit amount"));
    QPushButton* figureDebits =
        ControlButton(this, QStringLiteral("Figure Balance"), WhatIfForm::kIdFigureDebits);
    QPushButton* figureDeposits =
        ControlButton(this, QStringLiteral("Figure Balance"), WhatIfForm::kIdFigureDeposits);

    auto* debits = new QGroupBox(QStringLiteral("What would my balance be if all debits"), this);
    auto* debitGrid = new QGridLayout(debits);
    debitGrid->addWidget(new QLabel(QStringLiteral("to:"), debits), 0, 0);
    debitGrid->addWidget(m_payee, 0, 1);
    debitGrid->addWidget(new QLabel(QStringLiteral("were this amount:"), debits), 1, 0);
    debitGrid->addWidget(m_debitAmount, 1, 1);
    debitGrid->addWidget(figureDebits, 1, 2);
    debitGrid->setColumnStretch(1, 1);

    auto* deposits =
        new QGroupBox(QStringLiteral("What would my balance be if all deposits"), this);
    auto* depositGrid = new QGridLayout(deposits);
    depositGrid->addWidget(new QLabel(QStringLiteral("were this amount:"), deposits), 0, 0);
    depositGrid->addWidget(m_depositAmount, 0, 1);
    depositGrid->addWidget(figureDeposits, 0, 2);
    depositGrid->setColumnStretch(1, 1);

    m_results = new QPlainTextEdit(this);
    m_results->setObjectName(ControlName(WhatIfForm::kIdResults));
    m_results->setReadOnly(true);
    // The results box is capped at five lines of height.
    m_results->setMaximumHeight(m_results->fontMetrics().lineSpacing() * 5);
    auto* resultsLabel = new QLabel(QStringLiteral("Results"), this);
    resultsLabel->setBuddy(m_results);

    QPushButton* quit = ControlButton(this, QStringLiteral("Quit"), WhatIfForm::kIdQuit);
    QPushButton* help = ControlButton(this, QStringLiteral("Help"), WhatIfForm::kIdHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(debits);
    layout->addWidget(deposits);
    layout->addWidget(resultsLabel);
    layout->addWidget(m_results);
    layout->addLayout(ButtonRow(m_results, {quit, help}));
    // The tab order follows the groups' sentences: payee, debit amount, its button, deposit
    // amount, its button, then results.
    setTabOrder(m_payee, m_debitAmount);
    setTabOrder(m_debitAmount, figureDebits);
    setTabOrder(figureDebits, m_depositAmount);
    setTabOrder(m_depositAmount, figureDeposits);
    setTabOrder(figureDeposits, m_results);
    // The width is fixed at 460, and the height is whatever the layout asks for.
    resize(460, sizeHint().height());

    // Enter in a group's field asks that group's question.
    for (QPushButton* button : {figureDebits, figureDeposits, quit, help})
        button->setAutoDefault(false);
    // With auto-default off, no button takes Enter for itself. These connections route it instead:
    // Enter in the payee or debit amount clicks the debits button, and Enter in the deposit amount
    // clicks the deposits button.
    connect(m_payee->lineEdit(), &QLineEdit::returnPressed, figureDebits, &QPushButton::click);
    connect(m_debitAmount, &QLineEdit::returnPressed, figureDebits, &QPushButton::click);
    connect(m_depositAmount, &QLineEdit::returnPressed, figureDeposits, &QPushButton::click);

    connect(figureDebits, &QPushButton::clicked, this,
            [this] { figure(&WhatIfForm::figureDebits); });
    connect(figureDeposits, &QPushButton::clicked, this,
            [this] { figure(&WhatIfForm::figureDeposits); });
    // Quit goes through reject, the same path that Escape and the close button take.
    connect(quit, &QPushButton::clicked, this, &WhatIfDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_form.help(); });
    m_payee->setFocus();
}

// Maps the form's focus id to a widget. Ids without a field, including 0, give null, so figure
// then moves the focus nowhere.
QWidget* WhatIfDialog::control(int id) const {
    switch (id) {
    case WhatIfForm::kIdPayee:
        return m_payee;
    case WhatIfForm::kIdDebitAmount:
        return m_debitAmount;
    case WhatIfForm::kIdDepositAmount:
        return m_depositAmount;
    default:
        return nullptr;
    }
}

void WhatIfDialog::figure(void (WhatIfForm::*question)()) {
    // All three fields are copied before every question, so the form always sees the current text,
    // including the other group's fields.
    m_form.payee = ToAnsiLossy(m_payee->currentText());
    m_form.debitAmount = ToAnsiLossy(m_debitAmount->text());
    m_form.depositAmount = ToAnsiLossy(m_depositAmount->text());
    (m_form.*question)();
    // When the form refuses input, it returns before setting its results, so this line shows the
    // previous answer again.
    m_results->setPlainText(FromAnsi(m_form.results()));
    if (QWidget* field = control(m_form.focus())) {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
    }
}

void WhatIfDialog::reject() {
    // The dialog closes only if the form's quit returns true, which the shown WhatIfForm::quit
    // always does.
    if (m_form.quit())
        QDialog::reject();
}

void RunWhatIfDialog(QWidget* parent, Host& host, Cents startingBalance, DLL<Entry>& entries,
                     const CommentList& comments) {
    // The form and the dialog live only for this call. The form borrows the host, the entries and
    // the comments for that time.
    WhatIfForm form(host, startingBalance, entries, comments);
    WhatIfDialog dialog(form, parent);
    dialog.exec();
}

} // namespace corvane
