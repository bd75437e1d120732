#include "graph/graph_series.h"

#include <limits>

namespace corvane {

bool IsLineGraph(int kind) {
    return kind >= BalanceGraph && kind <= WithdrawalsGraph;
}

bool IsPieGraph(int kind) {
    return kind >= DebitsPie && kind <= PayeePie;
}

std::string_view GraphTitle(int kind) {
    switch (kind) {
    case BalanceGraph:
        return "Graph of Your Balance";
    case ChecksGraph:
        return "Graph of Checks";
    case DepositsGraph:
        return "Graph of Deposits";
    case InterestGraph:
        return "Graph of Interest Credits";
    case ATMGraph:
        return "Graph of ATM Withdrawals";
    case WithdrawalsGraph:
        return "Graph of Withdrawals";
    case DebitsPie:
        return "Pie Graph of Your Debits";
    case CreditsPie:
        return "Pie Graph of Your Credits";
    case PayeePie:
        return "Pie Graph of The People or Companies You Made Checks Out To";
    default:
        return "Corvane Graph";
    }
}

namespace {

// A date field's number: the common all-digit text read at once, anything else as ParseInt
// reads it. Every entry's date is read for each graph.
int DateNumber(std::string_view text) {
    if (text.empty() || text.size() > 9)
        return ParseInt(text);
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return ParseInt(text);
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

Date DateOf(const Balances& point) {
    return {DateNumber(point.year), DateNumber(point.month), DateNumber(point.day)};
}

Date DateOf(const Entry& entry) {
    return {DateNumber(entry.year), DateNumber(entry.month), DateNumber(entry.day)};
}

namespace {

std::int64_t Ordinal(const Date& d) {
    return (static_cast<std::int64_t>(d.year) * 100 + d.month) * 100 + d.day;
}

// Whether an entry of this type with this amount is a point of the graph.
bool Takes(int kind, std::int32_t type, Cents amount) {
    switch (kind) {
    case BalanceGraph:
        return true;
    case ChecksGraph:
        return type == Check && amount > 0;
    case DepositsGraph:
        return type == Deposit;
    case InterestGraph:
        return type == Interest;
    case ATMGraph:
        return type == ATMWithdrawal;
    case WithdrawalsGraph:
        return IsDebitType(type) && amount > 0;
    default:
        return false;
    }
}

} // namespace

bool DateRange::contains(const Entry& entry) const {
    const std::int64_t date = Ordinal(DateOf(entry));
    return date >= Ordinal(start) && date <= Ordinal(end);
}

Series BuildSeries(int kind, DLL<Entry>& entries, Cents startingBalance, const DateRange& range) {
    Series series;
    BuildSeries(kind, entries, startingBalance, range, series);
    return series;
}

void BuildSeries(int kind, DLL<Entry>& entries, Cents startingBalance, const DateRange& range,
                 Series& series) {
    series.points.clear();
    series.deficit = 0;
    if (!IsLineGraph(kind))
        return;
    const std::int64_t first = Ordinal(range.start), last = Ordinal(range.end);
    Cents balance = startingBalance;
    if (kind == BalanceGraph)
        series.points.reserve(static_cast<std::size_t>(entries.count()));
    const Entry* previous = nullptr; // the last entry whose date was read
    std::int64_t date = 0;
    // Read where they lie: a copy of every entry cost as much as the rest of the walk.
    entries.forEach([&](const Entry& e) {
        const Cents amount = AmountCents(e.amount);
        if (kind == BalanceGraph) {
            if (IsDebitType(e.type))
                balance = AddCents(balance, -amount);
            else if (IsCreditType(e.type))
                balance = AddCents(balance, amount);
        }
        if (!Takes(kind, e.type, amount))
            return;
        // Entries come a few to a day: a date as the one before is not read again.
        if (!previous || !SameDate(*previous, e))
            date = Ordinal(DateOf(e));
        previous = &e;
        if (date < first || date > last)
            return;
        Balances point;
        point.month = e.month;
        point.day = e.day;
        point.year = e.year;
        point.value = kind == BalanceGraph ? balance : amount;
        if (point.value < 0) {
            const Cents magnitude = point.value == std::numeric_limits<Cents>::min()
                                        ? std::numeric_limits<Cents>::max()
                                        : -point.value;
            series.deficit = std::max(series.deficit, magnitude);
        }
        series.points.push_back(point);
    });
}

} // namespace corvane
