#pragma once

#include "model/money.h"

#include <string>

namespace corvane {

class Host;

// "StartingBalanceDialog": shows the starting balance and changes it after a confirmation.
class StartingBalanceForm {
public:
    static constexpr int kChangeId = 1;
    static constexpr int kQuitId = 2;
    static constexpr int kAmountId = 172;
    static constexpr int kHelpId = 185;
    static constexpr int kHelpTopic = 200;

    StartingBalanceForm(Host& host, Cents current);

    std::string amount; // edit 172, the balance as money text to start with

    // Each returns true when the dialog ends.
    bool change();
    bool quit();
    void help();

    // The amount field lost the focus. False when its text was refused (the focus goes back).
    bool leaveAmount();

    // The control that should hold the focus.
    int focus() const { return m_focus; }

    // The starting balance after the dialog: the old one unless CHANGE ended it.
    Cents result() const { return m_result; }

private:
    void refuse();

    Host& m_host;
    Cents m_result;
    int m_focus = kAmountId;
};

// A typed starting balance in cents: an amount as ParseField kind "a" takes it, with an
// optional leading minus, since a starting balance may be below zero.
bool ParseStartingBalance(const std::string& text, Cents& cents);

} // namespace corvane
