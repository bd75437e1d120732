#pragma once

#include "tools/what_if_form.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace corvane {

class CommentList;
class Host;

// "WhatIfDialog", bound to a WhatIfForm.
class WhatIfDialog : public QDialog {
    Q_OBJECT
public:
    WhatIfDialog(WhatIfForm& form, QWidget* parent = nullptr);

    void reject() override;

private:
    void figure(void (WhatIfForm::*question)());
    QWidget* control(int id) const;

    WhatIfForm& m_form;
    QComboBox* m_payee = nullptr;
    QLineEdit* m_debitAmount = nullptr;
    QLineEdit* m_depositAmount = nullptr;
    QPlainTextEdit* m_results = nullptr;
};

// Tools > What If...: asks both questions about the account as often as the user likes.
void RunWhatIfDialog(QWidget* parent, Host& host, Cents startingBalance, DLL<Entry>& entries,
                     const CommentList& comments);

} // namespace corvane
