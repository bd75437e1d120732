/*
 * Builds the Qt widgets around a RemindersForm, which holds the state and logic, while the dialog
 * mirrors the form's heading, lines and selection and passes button clicks on to it. After each
 * action that can change a list, refresh rebuilds the list widget from the form's lines. The
 * constructor calls the form's open before the first refresh, so in today mode the due reminders
 * are already out of the reminder list. RunRemindersDialog skips exec when open found nothing due,
 * and calls quit after exec so reminders left uncleared go back to the reminder list.
 */
#include "reminders/reminders_dialog.h"

#include "platform/qt_text.h"
#include "reminders/add_reminders_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace corvane {

namespace {

// The object name is "id" followed by the form's control id, e.g. "id255" for Clear, the same
// scheme used below for the heading and the list.
QPushButton* makeButton(QWidget* parent, int controlId, const QString& label) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(QStringLiteral("id%1").arg(controlId));
    return button;
}

} // namespace

RemindersDialog::RemindersDialog(Host& host, ReminderStore& store, RemindersMode mode,
                                 QWidget* parent)
    : QDialog(parent), m_form(host, store, mode) {
    setWindowTitle(QStringLiteral("Reminders"));
    // Runs when the form's add action fires: a modal Add a Reminder dialog on the same store,
    // parented to this dialog. The lambda holds host and store by reference, so both must outlive
    // the form.
    m_form.runAddDialog = [this, &host, &store] {
        AddRemindersDialog add(host, store, this);
        add.exec();
    };

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("id%1").arg(RemindersForm::kIdHeading));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("id%1").arg(RemindersForm::kIdList));
    m_list->setAccessibleName(QStringLiteral("Reminders"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(420);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &RemindersDialog::selectionChanged);

    auto* add = makeButton(this, RemindersForm::kIdAddReminder, QStringLiteral("&Add Reminder"));
    auto* remove =
        makeButton(this, RemindersForm::kIdDeleteReminder, QStringLiteral("&Delete Reminder"));
    auto* clear = makeButton(this, RemindersForm::kIdClear, QStringLiteral("&Clear"));
    // The label comes from the form: "&OK" in list mode and "&Quit" in today mode.
    auto* quit = makeButton(this, RemindersForm::kIdQuit, FromAnsi(m_form.quitLabel()));
    auto* help = makeButton(this, RemindersForm::kIdHelp, QStringLiteral("&Help"));
    quit->setDefault(true);
    const std::pair<int, QPushButton*> buttonIds[] = {{RemindersForm::kIdAddReminder, add},
                                                      {RemindersForm::kIdDeleteReminder, remove},
                                                      {RemindersForm::kIdClear, clear},
                                                      {RemindersForm::kIdQuit, quit},
                                                      {RemindersForm::kIdHelp, help}};
    // Clear is shown only in today mode, Add and Delete only in list mode, and Quit and Help in
    // both.
    for (const auto& [id, button] : buttonIds)
        button->setVisible(m_form.shows(id));

    connect(add, &QPushButton::clicked, this, [this] {
        m_form.addReminder();
        refresh();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        m_form.deleteReminder();
        refresh();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        // clear returns true once the due list is empty. The list is refreshed first, and then the
        // dialog closes after the last due reminder, or all of them, is cleared.
        bool closes = m_form.clear();
        refresh();
        if (closes)
            QDialog::accept();
    });
    connect(quit, &QPushButton::clicked, this, [this] {
        m_form.quit();
        QDialog::accept();
    });
    connect(help, &QPushButton::clicked, this, [this] { m_form.help(); });

    auto* buttons = new QHBoxLayout;
    for (const auto& [id, button] : buttonIds)
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    // open has to run before the first refresh because it fills the heading and the lines; its
    // result is kept for closedAtOnce.
    m_closedAtOnce = m_form.open();
    refresh();
}

void RemindersDialog::refresh() {
    m_heading->setText(FromAnsi(m_form.heading()));
    // The blocker keeps clearing and refilling the widget from calling selectionChanged, so the
    // form's selection is not overwritten while rows are rebuilt.
    QSignalBlocker block(m_list);
    m_list->clear();
    for (const std::string& line : m_form.lines())
        m_list->addItem(FromAnsi(line));
    // A row is selected again only when the form's selection names an existing row. refill sets
    // the selection to -1, so after most actions no row is selected.
    if (m_form.selection >= 0 && m_form.selection < m_list->count())
        m_list->setCurrentRow(m_form.selection);
}

void RemindersDialog::selectionChanged() {
    QList<QListWidgetItem*> selected = m_list->selectedItems();
    // The list allows only one selection, so the first selected item gives the row; an empty
    // selection gives -1.
    m_form.selection = selected.isEmpty() ? -1 : m_list->row(selected.first());
}

// Escape and the close box arrive here, so they also return uncleared reminders through quit, just
// as the Quit button does.
void RemindersDialog::reject() {
    m_form.quit();
    QDialog::reject();
}

void RunRemindersDialog(QWidget* parent, Host& host, ReminderStore& store, RemindersMode mode) {
    RemindersDialog dialog(host, store, mode, parent);
    if (dialog.closedAtOnce())
        return;
    dialog.exec();
    // However the loop ended, nothing stays in the due list.
    dialog.form().quit();
}

// Returns false without building a dialog when AnyReminderDue finds nothing due; otherwise the
// today-mode dialog is run.
bool ShowDueReminders(QWidget* parent, Host& host, ReminderStore& store) {
    if (!AnyReminderDue(host, store))
        return false;
    RunRemindersDialog(parent, host, store, RemindersMode::Today);
    return true;
}

} // namespace corvane
