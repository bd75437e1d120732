#pragma once

#include "reconcile/reconcile_start_form.h"

#include <QDialog>

#include <map>

class QLineEdit;
class QWidget;

namespace corvane {

// "ReconcileStartDialog", bound to a ReconcileStartForm: the statement's date and ending
// balance before the reconcile window opens.
class ReconcileStartDialog : public QDialog {
public:
    ReconcileStartDialog(QWidget* parent, ReconcileStartForm& form);

    QLineEdit* field(int controlId) const;

private:
    void ok();
    void checkField(int controlId);
    void showForm();
    void applyFocus();

    ReconcileStartForm& m_form;
    std::map<int, QLineEdit*> m_fields;
};

// Runs the dialog; true when OK ended it (the form then holds the statement).
bool RunReconcileStartDialog(QWidget* parent, ReconcileStartForm& form);

} // namespace corvane
