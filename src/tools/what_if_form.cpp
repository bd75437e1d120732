/*
 * Answers two what-if questions by replaying every entry of the account from the starting balance,
 * with the matching entries' effect replaced by the typed amount. The dialog sets the public
 * fields before each question and reads results() and focus() afterwards. Refused input shows a
 * message through the host, sets the focus id and leaves the results text as it was.
 */
#include "tools/what_if_form.h"

#include "platform/host.h"
#include "program/comment_list.h"

namespace corvane {

WhatIfForm::WhatIfForm(Host& host, Cents startingBalance, DLL<Entry>& entries,
                       const CommentList& comments)
    : m_host(host), m_startingBalance(startingBalance), m_entries(entries),
      m_payeeItems(comments.texts()) {}

bool WhatIfForm::amountCents(const std::string& typed, int controlId, Cents& cents) {
    std::string text = typed;
    // ParseField works on a copy, which AmountCents then reads; the caller's typed text stays as
    // entered.
    if (!ParseField(text, 'a')) {
        m_focus = controlId;
        m_host.messageBox("Please enter the amount as a number without a dollar sign.  If you "
                          "include a decimal point, make sure it is in the correct place.",
                          "Error");
        return false;
    }
    cents = AmountCents(text);
    return true;
}

void WhatIfForm::figureDebits() {
    // The focus is reset first, so after a successful answer the focus id is 0.
    m_focus = 0;
    if (payee.empty()) {
        m_focus = kIdPayee;
        m_host.messageBox("Please enter or select comments.", "Need More Information");
        return;
    }
    Cents amount = 0;
    if (!amountCents(debitAmount, kIdDebitAmount, amount))
        return;

    Cents balance = m_startingBalance;
    long long count = 0;
    // Entries are addressed by 1-based positions, from 1 to count().
    for (std::int32_t p = 1; p <= m_entries.count(); ++p) {
        const Entry e = m_entries.Get(p);
        // The comparison is exact byte for byte, so a difference in capitalization is no match, as
        // the message below says.
        if (IsDebitType(e.type) && e.comment.view() == payee) {
            // A matching debit subtracts the typed amount instead of its own effect. Example: a
            // start of 10000 cents with one matching debit and 2000 typed gives 8000, whatever
            // that debit was.
            balance = AddCents(balance, -amount);
            ++count;
        } else {
            balance = AddCents(balance, EntryEffect(e));
        }
    }
    // Plain concatenation: whatever the payee holds ("%" included) comes out as typed.
    if (count == 0)
        m_results = "There are no checks made out to: " + payee +
                    ". Please check the spelling and capitalization.";
    else
        m_results = "If the " + std::to_string(count) + " debits(s) to " + payee +
                    " were in the amount of $" + debitAmount + ", you would have: $" +
                    FormatMoney(balance) + " in your account.";
}

void WhatIfForm::figureDeposits() {
    m_focus = 0;
    Cents amount = 0;
    if (!amountCents(depositAmount, kIdDepositAmount, amount))
        return;

    Cents balance = m_startingBalance;
    long long count = 0;
    for (std::int32_t p = 1; p <= m_entries.count(); ++p) {
        const Entry e = m_entries.Get(p);
        // Only entries whose type is Deposit get the typed amount; every other entry keeps its own
        // effect.
        if (e.type == Deposit) {
            balance = AddCents(balance, amount);
            ++count;
        } else {
            balance = AddCents(balance, EntryEffect(e));
        }
    }
    // With no deposits, count is 0 and the balance is the plain replay.
    m_results = "If all " + std::to_string(count) + " deposits were in the amount of: $" +
                depositAmount + ", your balance would be $" + FormatMoney(balance) + ".";
}

void WhatIfForm::help() {
    m_host.help(kHelpTopic);
}

} // namespace corvane
