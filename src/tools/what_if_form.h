#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"

#include <string>
#include <vector>

namespace corvane {

class CommentList;
class Host;

// "WhatIfDialog": the balance the account would have if every debit to a payee, or every
// deposit, had been another amount. The account is only read.
class WhatIfForm {
public:
    static constexpr int kIdQuit = 2;
    static constexpr int kIdHelp = 9;
    static constexpr int kIdPayee = 182;
    static constexpr int kIdDebitAmount = 183;
    static constexpr int kIdFigureDebits = 184;
    static constexpr int kIdDepositAmount = 185;
    static constexpr int kIdFigureDeposits = 186;
    static constexpr int kIdResults = 187;
    static constexpr int kHelpTopic = 600;

    WhatIfForm(Host& host, Cents startingBalance, DLL<Entry>& entries, const CommentList& comments);

    std::string payee;         // combo box 182, as typed or picked
    std::string debitAmount;   // edit 183, as typed
    std::string depositAmount; // edit 185, as typed

    // The comments offered in the payee's list, in their order.
    const std::vector<std::string>& payeeItems() const { return m_payeeItems; }

    // Figure Balance of the debits group (184) and of the deposits group (186).
    void figureDebits();
    void figureDeposits();
    void help();
    // Ends the dialog.
    bool quit() { return true; }

    // The text of the Results box (187).
    const std::string& results() const { return m_results; }
    // The control that should take the focus after a refused field, 0 for none.
    int focus() const { return m_focus; }

private:
    // The typed amount in cents, or a message and false.
    bool amountCents(const std::string& typed, int controlId, Cents& cents);

    Host& m_host;
    Cents m_startingBalance;
    DLL<Entry>& m_entries;
    std::vector<std::string> m_payeeItems;
    std::string m_results;
    int m_focus = 0;
};

} // namespace corvane
