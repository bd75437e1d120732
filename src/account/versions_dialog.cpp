/*
 * Lists a VersionsForm's rows in a six-column tree and lets the user pick one version and an
 * action. The entries, balance, cleared and change columns are filled one row per event-loop turn
 * by fillNextChange, after the dialog is up. Pin toggles right away through the form and redraws
 * the list. Open, Restore and Save a Copy end the dialog, recording the action and the row index
 * for the caller to read through action() and chosen(). The buttons follow the current row: Open
 * and Restore need a row that reads as an account.
 */
#include "account/versions_dialog.h"

#include "platform/qt_text.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace corvane {

VersionsDialog::VersionsDialog(QWidget* parent, VersionsForm& form)
    : QDialog(parent), m_form(form) {
    setObjectName(QStringLiteral("VersionsDialog"));
    setWindowTitle(QStringLiteral("Versions"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(
        QStringLiteral("Earlier versions, newest first, kept in %1")
            .arg(QString::fromUtf8(form.folder().data(), static_cast<int>(form.folder().size()))),
        this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("versionList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Date and time"), QStringLiteral("Why"),
                             QStringLiteral("Entries"), QStringLiteral("Balance"),
                             QStringLiteral("Cleared balance"),
                             QStringLiteral("Change against the open account")});
    m_list->setAccessibleName(QStringLiteral("Versions"));
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    // No button is auto-default, so none becomes the default button when it gets the focus.
    auto button = [&](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_open = button("&Open", "open");
    m_restore = button("&Restore", "restore");
    m_copy = button("Save a &Copy As...", "saveCopy");
    m_pin = button("&Pin", "pin");
    QPushButton* folder = button("Show &Folder", "showFolder");
    buttons->addStretch();
    QPushButton* close = button("Close", "close");
    layout->addLayout(buttons);
    connect(m_open, &QPushButton::clicked, this, [this] { finish(Action::Open); });
    connect(m_restore, &QPushButton::clicked, this, [this] { finish(Action::Restore); });
    connect(m_copy, &QPushButton::clicked, this, [this] { finish(Action::SaveCopy); });
    // Pin flips the row's pinned flag in the form, then rebuilds every item and selects the same
    // row again.
    connect(m_pin, &QPushButton::clicked, this, [this] {
        const int i = current();
        if (i < 0)
            return;
        m_form.setPinned(static_cast<std::size_t>(i),
                         !m_form.rows()[static_cast<std::size_t>(i)].record.pinned);
        fillRows();
        m_list->setCurrentItem(m_list->topLevelItem(i));
    });
    connect(folder, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(
            QString::fromUtf8(m_form.folder().data(), static_cast<int>(m_form.folder().size()))));
    });
    // Close rejects, so action stays None.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &VersionsDialog::selectionChanged);
    // A double-click opens the row; finish does nothing when no row is current.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { finish(Action::Open); });
    fillRows();
    // Columns are sized to the text shown now; change values filled in later do not resize them.
    for (int c = 0; c < m_list->columnCount(); ++c)
        m_list->resizeColumnToContents(c);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Called directly so the buttons are set even for an empty list, where no selection signal
    // comes.
    selectionChanged();
    resize(900, 420);
    // The changes read each version: one at a time, after the list is up.
    QTimer::singleShot(0, this, &VersionsDialog::fillNextChange);
}

void VersionsDialog::fillRows() {
    // clear() drops every item, so the current index is kept and restored when it is still in
    // range.
    const int keep = current();
    m_list->clear();
    for (const VersionRow& row : m_form.rows()) {
        QString when = QString::fromStdString(row.when);
        // For example identical 2 shows "(and 2 identical)" after the time.
        if (row.identical > 0)
            when += QStringLiteral(" (and %1 identical)").arg(row.identical);
        auto* item = new QTreeWidgetItem(m_list, {when, FromAnsi(row.why), FromAnsi(row.entries),
                                                  FromAnsi(row.balance), FromAnsi(row.cleared),
                                                  FromAnsi(row.change)});
        // Columns 2 to 4, entries and the two balances, are right-aligned as numbers.
        for (int c = 2; c <= 4; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (keep >= 0 && keep < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(keep));
}

void VersionsDialog::fillNextChange() {
    // The chain ends once every row is filled; m_nextChange only grows, so each row is filled
    // once.
    if (m_nextChange >= m_form.rows().size())
        return;
    const std::size_t i = m_nextChange++;
    m_form.fillChange(i);
    const VersionRow& row = m_form.rows()[i];
    // Rows and items share indexes; the check skips an index with no item.
    if (QTreeWidgetItem* item = m_list->topLevelItem(static_cast<int>(i))) {
        item->setText(2, FromAnsi(row.entries));
        item->setText(3, FromAnsi(row.balance));
        item->setText(4, FromAnsi(row.cleared));
        item->setText(5, FromAnsi(row.change));
    }
    // Rescheduled with a zero timeout so the event loop runs between rows and the dialog stays
    // usable while versions are read.
    QTimer::singleShot(0, this, &VersionsDialog::fillNextChange);
}

// -1 when no row is current.
int VersionsDialog::current() const {
    QTreeWidgetItem* item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

void VersionsDialog::selectionChanged() {
    const int i = current();
    const bool any = i >= 0;
    const bool account = any && m_form.rows()[static_cast<std::size_t>(i)].record.readsAsAccount;
    m_open->setEnabled(account);
    m_restore->setEnabled(account);
    m_copy->setEnabled(any);
    m_pin->setEnabled(any);
    // The label follows the row: Unpin for a pinned one, Pin otherwise.
    m_pin->setText(any && m_form.rows()[static_cast<std::size_t>(i)].record.pinned
                       ? QStringLiteral("Un&pin")
                       : QStringLiteral("&Pin"));
}

void VersionsDialog::finish(Action action) {
    const int i = current();
    if (i < 0)
        return;
    // chosen indexes form.rows() and is set only together with an action other than None.
    m_action = action;
    m_chosen = static_cast<std::size_t>(i);
    accept();
}

} // namespace corvane
