#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace corvane {

class CommentList;
class CustomizeCommentsForm;
class Host;

// "CustomizeDialog": the new-comment edit, the list of comments and the buttons, bound to a
// CustomizeCommentsForm.
class CustomizeCommentsDialog : public QDialog {
    Q_OBJECT
public:
    CustomizeCommentsDialog(CustomizeCommentsForm& form, QWidget* parent = nullptr);

private:
    // Copies the edit and the selection to the form, runs the action, then shows the form.
    template <typename Action> void run(Action action);
    void showForm();

    CustomizeCommentsForm& m_form;
    QLineEdit* m_edit = nullptr;
    QListWidget* m_list = nullptr;
};

// Runs the dialog modally over parent; the comments change in place. Returns the dialog's
// exec() result.
int RunCustomizeCommentsDialog(QWidget* parent, Host& host, CommentList& comments);

} // namespace corvane
