/*
 * Qt dialog holding an AddRemindersForm by value and pointers to its four edits, whose accept()
 * runs the form's checks instead of closing at once.
 */
#pragma once

#include "reminders/add_reminders_form.h"

#include <QDialog>

class QLineEdit;

namespace corvane {

// The Qt face of AddRemindersForm.
class AddRemindersDialog : public QDialog {
    Q_OBJECT
public:
    AddRemindersDialog(Host& host, ReminderStore& store, QWidget* parent = nullptr);

    AddRemindersForm& form() { return m_form; }

    void accept() override;

private:
    QLineEdit* edit(int controlId) const;

    AddRemindersForm m_form;
    QLineEdit* m_remindDay;
    QLineEdit* m_dueDay;
    QLineEdit* m_amount;
    QLineEdit* m_description;
};

} // namespace corvane
