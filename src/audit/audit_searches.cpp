#include "audit/audit_searches.h"

#include "model/exchange_order.h"
#include "platform/ansi_text.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace corvane {

std::string_view AuditResult::line(std::size_t hit) const {
    const std::size_t begin = hit == 0 ? 0 : m_ends[hit - 1];
    return std::string_view(m_text).substr(begin, m_ends[hit] - begin);
}

void AuditResult::end(std::int32_t position) {
    m_positions.push_back(position);
    m_ends.push_back(m_text.size());
}

void AuditResult::clear() {
    m_positions.clear();
    m_ends.clear();
    m_text.clear();
    m_cut = false;
}

std::int64_t CheckNumberValue(std::string_view checkNumber) {
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 9;
    std::int64_t value = 0;
    for (char c : checkNumber) {
        if (c < '0' || c > '9')
            break;
        value = value < limit ? value * 10 + (c - '0') : std::numeric_limits<std::int64_t>::max();
    }
    return value;
}

namespace {

AuditDate DateOf(const Entry& e) {
    return {ParseInt(e.year), ParseInt(e.month), ParseInt(e.day)};
}

// "Check: 101<tab>Amount: 12.34<tab>Description: Rent"
void CheckLine(std::string& out, const Entry& e) {
    out += "Check: ";
    out += e.checkNumber.view();
    out += "\tAmount: ";
    out += FormatMoney(e.amount.view());
    out += "\tDescription: ";
    out += e.comment.view();
}

// The label of a withdrawal or any entry in the amount and comment searches; empty for an
// entry of no known type.
void ShortLabel(std::string& out, const Entry& e) {
    switch (e.type) {
    case Check:
        out += "Check: ";
        out += e.checkNumber.view();
        break;
    case ATMWithdrawal:
        out += "ATM Withdrawal";
        break;
    case AutomaticWithdrawal:
        out += "Auto. Withdrawal";
        break;
    case DebitCard:
        out += "Debit Card";
        break;
    case OtherDebit:
        out += "Other Debit";
        break;
    case Deposit:
        out += "Deposit";
        break;
    case Interest:
        out += "Interest";
        break;
    case OtherIncrease:
        out += "OtherIncrease";
        break;
    default:
        break;
    }
}

std::string_view TransactionName(std::int32_t type) {
    switch (type) {
    case Check:
        return "Check";
    case ATMWithdrawal:
        return "ATM Withdrawal";
    case AutomaticWithdrawal:
        return "Automatic Withdrawal";
    case DebitCard:
        return "Debit Card";
    default:
        return "Other Debit";
    }
}

void WithdrawalAmountLine(std::string& out, const Entry& e) {
    ShortLabel(out, e);
    out += "\tAmount: ";
    out += FormatMoney(e.amount.view());
    out += "\tComments: ";
    out += e.comment.view();
}

void WithdrawalDateLine(std::string& out, const Entry& e) {
    out += "Check: ";
    out += e.type == Check ? e.checkNumber.view() : std::string_view("n/a");
    out += "\tAmount: ";
    out += FormatMoney(e.amount.view());
    out += "\tTransaction: ";
    out += TransactionName(e.type);
}

void CommentLine(std::string& out, const Entry& e) {
    ShortLabel(out, e);
    if (e.type == Deposit || e.type == Interest)
        out += '\t';
    out += "\tAmount: ";
    out += FormatMoney(e.amount.view());
    out += '\t';
    out += e.month.view();
    out += '/';
    out += e.day.view();
    out += '/';
    out += e.year.view();
    out += "\t\tComments: ";
    out += e.comment.view();
}

// The walk every plain search makes: one hit per entry that `selects` takes.
template <typename Selects, typename Line>
void Walk(DLL<Entry>& entries, AuditResult& result, Selects selects, Line line) {
    const std::int32_t n = entries.count();
    for (std::int32_t p = 1; p <= n; ++p) {
        const Entry e = entries.Get(p);
        if (!selects(e))
            continue;
        line(result.text(), e);
        result.end(p);
    }
}

bool IsCheck(std::int32_t type) {
    return type == Check;
}

// Entries of the given types whose amount, or date, lies in a range that includes its ends.
template <typename Types> auto AmountWithin(Types types, Cents from, Cents to) {
    return [types, from, to](const Entry& e) {
        if (!types(e.type))
            return false;
        const Cents amount = AmountCents(e.amount);
        return from <= amount && amount <= to;
    };
}
template <typename Types> auto DateWithin(Types types, AuditDate start, AuditDate end) {
    return [types, start, end](const Entry& e) {
        if (!types(e.type))
            return false;
        const AuditDate date = DateOf(e);
        return start <= date && date <= end;
    };
}

} // namespace

void UnclearedChecks(DLL<Entry>& entries, AuditResult& result) {
    Walk(
        entries, result, [](const Entry& e) { return e.type == Check && e.cleared == 0; },
        CheckLine);
}

void ChecksBetween(DLL<Entry>& entries, Cents from, Cents to, AuditResult& result) {
    Walk(entries, result, AmountWithin(IsCheck, from, to), CheckLine);
}

void WithdrawalsBetween(DLL<Entry>& entries, Cents from, Cents to, AuditResult& result) {
    Walk(entries, result, AmountWithin(IsDebitType, from, to), WithdrawalAmountLine);
}

void ChecksDatedBetween(DLL<Entry>& entries, AuditDate start, AuditDate end, AuditResult& result) {
    Walk(entries, result, DateWithin(IsCheck, start, end), CheckLine);
}

void WithdrawalsDatedBetween(DLL<Entry>& entries, AuditDate start, AuditDate end,
                             AuditResult& result) {
    Walk(entries, result, DateWithin(IsDebitType, start, end), WithdrawalDateLine);
}

void FindByComment(DLL<Entry>& entries, std::string_view target, AuditResult& result) {
    Walk(
        entries, result,
        [target](const Entry& e) { return CompareWithoutCase(e.comment.view(), target) == 0; },
        CommentLine);
}

void DuplicateChecks(DLL<Entry>& entries, AuditResult& result, std::size_t limit) {
    // The checks' numbers in list order, then the same grouped by number (list order within a
    // group). Each check lists the other members of its group. Only the checks that share a
    // number are copied, in a second walk, so that a large account costs little memory.
    struct Found {
        std::int64_t value;
        std::int32_t position;
    };
    std::vector<Found> checks;
    const std::int32_t n = entries.count();
    for (std::int32_t p = 1; p <= n; ++p) {
        const Entry e = entries.Get(p);
        if (e.type == Check)
            checks.push_back({CheckNumberValue(e.checkNumber), p});
    }
    std::vector<std::pair<std::int64_t, std::uint32_t>> byNumber(checks.size());
    for (std::uint32_t k = 0; k < checks.size(); ++k)
        byNumber[k] = {checks[k].value, k};
    std::sort(byNumber.begin(), byNumber.end());
    // For each check sharing its number: where its group starts and ends in byNumber.
    constexpr std::uint32_t alone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> group(checks.size(), {alone, alone});
    for (std::size_t begin = 0; begin < byNumber.size();) {
        std::size_t end = begin + 1;
        while (end < byNumber.size() && byNumber[end].first == byNumber[begin].first)
            ++end;
        if (end - begin > 1)
            for (std::size_t k = begin; k < end; ++k)
                group[byNumber[k].second] = {static_cast<std::uint32_t>(begin),
                                             static_cast<std::uint32_t>(end)};
        begin = end;
    }
    // Positions ascend with k, so these reads walk the list once.
    std::vector<std::uint32_t> slot(checks.size(), alone);
    std::vector<Entry> shared;
    for (std::size_t k = 0; k < checks.size(); ++k)
        if (group[k].first != alone) {
            slot[k] = static_cast<std::uint32_t>(shared.size());
            shared.push_back(entries.Get(checks[k].position));
        }
    for (std::uint32_t i = 0; i < checks.size(); ++i) {
        if (group[i].first == alone)
            continue;
        for (std::uint32_t k = group[i].first; k < group[i].second; ++k) {
            const std::uint32_t j = byNumber[k].second;
            if (j == i)
                continue;
            if (result.size() >= limit) {
                result.markCut();
                return;
            }
            CheckLine(result.text(), shared[slot[j]]);
            result.end(checks[j].position);
        }
    }
}

void OrderByCheckNumber(DLL<Entry>& entries) {
    const std::int32_t n = entries.count();
    std::vector<Entry> list;
    std::vector<std::int64_t> values;
    list.reserve(static_cast<std::size_t>(n));
    values.reserve(static_cast<std::size_t>(n));
    for (std::int32_t p = 1; p <= n; ++p) {
        list.push_back(entries.Get(p));
        values.push_back(CheckNumberValue(list.back().checkNumber));
    }
    const std::vector<std::size_t> order = ExchangeOrderPermutation(values, false);
    for (std::int32_t p = 1; p <= n; ++p)
        entries.Replace(p, list[order[static_cast<std::size_t>(p - 1)]]);
}

void MissingChecks(DLL<Entry>& entries, AuditResult& result, std::size_t limit) {
    OrderByCheckNumber(entries);
    const std::int32_t n = entries.count();
    if (n < 2)
        return;
    Entry previous = entries.Get(1);
    for (std::int32_t p = 2; p <= n; ++p) {
        const Entry next = entries.Get(p);
        if (previous.type == Check && next.type == Check) {
            const std::int64_t a = CheckNumberValue(previous.checkNumber);
            const std::int64_t b = CheckNumberValue(next.checkNumber);
            for (std::int64_t missing = a < b ? a + 1 : b; missing < b; ++missing) {
                if (result.size() >= limit) {
                    result.markCut();
                    return;
                }
                result.text() += "No Record for Check Number ";
                result.text() += std::to_string(missing);
                result.end(0);
            }
        }
        previous = next;
    }
}

} // namespace corvane
