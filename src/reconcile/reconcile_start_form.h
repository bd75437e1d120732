#pragma once

#include "model/money.h"
#include "platform/host.h"
#include "statement/account_side_file.h"
#include "statement/statement.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The same date a month later, the day kept where the month has it and otherwise the month's
// last day (1/31 gives 2/28, or 2/29 in a leap year).
Date MonthAfter(Date date);

// What the start of a reconcile proposes: the newest statement balance an import saw, when it is
// newer than the last reconcile; otherwise a month after the last reconcile (today when there
// was none) and no balance.
struct StatementProposal {
    Date date;
    std::optional<Cents> balance;
};
StatementProposal ProposeStatement(const AccountSideFile& side, Date today);

// "ReconcileStartDialog": the statement's closing date and ending balance. The date is typed as
// in the entry dialog (month, day, two-digit year) and checked with the same messages; the
// balance is an amount as the entry dialog takes it, with a leading minus when the account is
// overdrawn.
class ReconcileStartForm {
public:
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;
    static constexpr int kIdMonth = 702;
    static constexpr int kIdDay = 703;
    static constexpr int kIdYear = 704;
    static constexpr int kIdBalance = 705;
    static constexpr int kIdHelp = 706;
    static constexpr int kHelpTopic = 800;

    // How many characters a field holds; 0 for other ids.
    static std::size_t FieldLimit(int controlId);

    ReconcileStartForm(Host& host, const AccountSideFile& side);

    const std::string& text(int controlId) const;

    // User actions. type: the field's whole new text, cut to its limit.
    void type(int controlId, std::string_view text);
    // The field was left: false when its text was refused (message shown, focus asked back).
    bool leave(int controlId);
    // OK: true when the dialog ends with a statement to reconcile against.
    bool accept();
    void help();

    // After accept().
    Date date() const { return m_date; }
    Cents balance() const { return m_balance; }

    struct FocusRequest {
        int controlId = 0;
        bool selectAll = false;
        bool operator==(const FocusRequest&) const = default;
    };
    // The focus asked for since the last call, if any; cleared by the call.
    std::optional<FocusRequest> takeFocusRequest();

private:
    std::string* field(int controlId);
    // Checks one date part as the entry dialog does; on failure its message, the last good
    // text back in the field and the focus asked back.
    std::optional<std::string> checkDatePart(int controlId);
    bool checkBalance(Cents& cents);
    void refuse(int controlId);

    Host& m_host;
    std::string m_month, m_day, m_year, m_balanceText;
    // What a refused date part goes back to: the last text it held that was accepted.
    std::string m_goodMonth, m_goodDay, m_goodYear;
    Date m_date;
    Cents m_balance = 0;
    std::optional<FocusRequest> m_focus;
};

} // namespace corvane
