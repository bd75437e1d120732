#include "account/starting_balance_form.h"

#include "platform/host.h"

namespace corvane {

bool ParseStartingBalance(const std::string& text, Cents& cents) {
    return ParseSignedAmount(text, cents);
}

StartingBalanceForm::StartingBalanceForm(Host& host, Cents current)
    : amount(FormatMoney(current)), m_host(host), m_result(current) {}

void StartingBalanceForm::refuse() {
    m_host.messageBox("Please enter the amount as a number with a decimal  point, for example: "
                      "123.45",
                      "Error");
    m_focus = kAmountId;
}

bool StartingBalanceForm::change() {
    if (m_host.messageBox("Are you sure you want to change the starting balance?", "Just Checking",
                          MessageButtons::OkCancel) != MessageAnswer::Ok)
        return false;
    // The balance left as shown stays what it is, however long (a file may hold one longer
    // than may be typed).
    if (amount == FormatMoney(m_result))
        return true;
    Cents cents = 0;
    if (!ParseStartingBalance(amount.empty() ? std::string("0") : amount, cents)) {
        refuse();
        return false;
    }
    m_result = cents;
    return true;
}

bool StartingBalanceForm::quit() {
    return true;
}

void StartingBalanceForm::help() {
    m_host.help(kHelpTopic);
}

bool StartingBalanceForm::leaveAmount() {
    // CHANGE reads an empty field as 0.
    if (amount.empty())
        return true;
    Cents cents = 0;
    if (amount == FormatMoney(m_result) || ParseStartingBalance(amount, cents))
        return true;
    refuse();
    return false;
}

} // namespace corvane
