/*
 * Asks which of a statement file's accounts to import, from the list of account strings it is
 * given, with the first row chosen at the start. OK, Cancel, or activating a row with Enter or a
 * double-click closes the dialog, and chosen then gives the row that is current.
 */
#include "statement/statement_account_dialog.h"

#include "platform/qt_dialog_parts.h"
#include "platform/qt_text.h"
#include "statement/csv_mapping_form.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

StatementAccountDialog::StatementAccountDialog(const std::vector<std::string>& accounts,
                                               QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("StatementAccountDialog"));
    setWindowTitle(QString::fromLatin1(kImportStatementCaption));
    m_list = new QListWidget(this);
    m_list->setObjectName(ControlName(kIdList));
    for (const std::string& account : accounts)
        m_list->addItem(FromAnsi(account));
    // OK pressed at once takes the first account.
    m_list->setCurrentRow(0);
    auto* label = new QLabel(QStringLiteral("This file holds statements of several accounts. "
                                            "&Which one goes into this account?"),
                             this);
    label->setWordWrap(true);
    // The "&" in the label's text makes Alt+W move the focus to the list.
    label->setBuddy(m_list);
    // The list is what has the keyboard: it carries the question, which is read with it.
    m_list->setAccessibleName(QStringLiteral("Which account goes into this account?"));
    m_list->setAccessibleDescription(QStringLiteral(
        "This file holds statements of several accounts. Which one goes into this account?"));

    auto* ok = ControlButton(this, QStringLiteral("OK"), 1);
    ok->setDefault(true);
    auto* cancel = ControlButton(this, QStringLiteral("Cancel"), 2);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row accepts at once, with that row current.
    connect(m_list, &QListWidget::itemActivated, this, [this] { accept(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addLayout(ButtonRow(m_list, {ok, cancel}));
    m_list->setFocus();
    resize(440, 260);
}

int StatementAccountDialog::chosen() const {
    // Qt gives -1 when no row is current, as with an empty list.
    return m_list->currentRow();
}

} // namespace corvane
