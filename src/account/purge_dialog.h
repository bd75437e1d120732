#pragma once

#include "account/purge_form.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace corvane {

class Host;

// "PurgeDialog", bound to a PurgeForm.
class PurgeDialog : public QDialog {
public:
    PurgeDialog(QWidget* parent, PurgeForm& form);

    void reject() override;

protected:
private:
    void ok();
    void checkNumber();
    void applyFocus();

    PurgeForm& m_form;
    QPlainTextEdit* m_information = nullptr;
    QLineEdit* m_number = nullptr;
};

// Edit > Purge: how many of the oldest entries to purge, 0 for none.
int RunPurgeDialog(QWidget* parent, Host& host, int entryCount);

} // namespace corvane
