#pragma once

#include "reminders/reminders_form.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace corvane {

// The Qt face of RemindersForm. Any way of closing it (Quit, OK, Escape, the close box) puts
// the reminders that were not cleared back in the reminder list.
class RemindersDialog : public QDialog {
    Q_OBJECT
public:
    RemindersDialog(Host& host, ReminderStore& store, RemindersMode mode,
                    QWidget* parent = nullptr);

    RemindersForm& form() { return m_form; }
    // True when nothing was due, so the dialog need not be shown.
    bool closedAtOnce() const { return m_closedAtOnce; }

    void reject() override;

private:
    void refresh();
    void selectionChanged();

    RemindersForm m_form;
    bool m_closedAtOnce = false;
    QLabel* m_heading;
    QListWidget* m_list;
};

// Settings > Set Reminders... (List) or the start-up check (Today): runs the dialog modally on
// the store, unless in today mode nothing is due.
void RunRemindersDialog(QWidget* parent, Host& host, ReminderStore& store, RemindersMode mode);

// The start-up check: the due-today dialog when some reminder is due. Returns whether it ran.
bool ShowDueReminders(QWidget* parent, Host& host, ReminderStore& store);

} // namespace corvane
