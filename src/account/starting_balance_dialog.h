#pragma once

#include "account/starting_balance_form.h"

#include <QDialog>

class QLineEdit;
class QWidget;

namespace corvane {

class Host;

// "StartingBalanceDialog", bound to a StartingBalanceForm.
class StartingBalanceDialog : public QDialog {
public:
    StartingBalanceDialog(QWidget* parent, StartingBalanceForm& form);

    void reject() override;

protected:
private:
    void change();
    void checkAmount();
    void applyFocus();

    StartingBalanceForm& m_form;
    QLineEdit* m_amount = nullptr;
};

// Entries > Start Balance: the starting balance the account keeps (current after QUIT).
Cents RunStartingBalanceDialog(QWidget* parent, Host& host, Cents current);

} // namespace corvane
