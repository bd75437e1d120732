#pragma once

#include "graph/graph_dates.h"
#include "model/dll.h"
#include "model/entry.h"
#include "model/fixed_text.h"
#include "model/money.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Which graph the dialog shows; 0 for none. The numbers are kept: printing presses the button
// of the graph that is current.
enum GraphKind : int {
    NoGraph = 0,
    BalanceGraph = 1,
    ChecksGraph = 2,
    DepositsGraph = 3,
    InterestGraph = 4,
    ATMGraph = 5,
    WithdrawalsGraph = 6,
    DebitsPie = 7,
    CreditsPie = 8,
    PayeePie = 9,
};

bool IsLineGraph(int kind);
bool IsPieGraph(int kind);
// The dialog's title while the graph is shown.
std::string_view GraphTitle(int kind);

// One point of a line graph: the entry's own date texts and the value in cents.
struct Balances {
    FixedText<4> month;
    FixedText<4> day;
    FixedText<5> year;
    Cents value = 0;
};

Date DateOf(const Balances& point);
Date DateOf(const Entry& entry);
// Whether the two carry the same date texts (compared here: a library call per field cost
// more than the comparison).
template <typename A, typename B> bool SameDate(const A& a, const B& b) {
    auto same = [](std::string_view x, std::string_view y) {
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i] != y[i])
                return false;
        return true;
    };
    return same(a.day, b.day) && same(a.month, b.month) && same(a.year, b.year);
}

// Both ends included; dates compare by their numeric values.
struct DateRange {
    Date start;
    Date end;
    bool contains(const Entry& entry) const;
    bool operator==(const DateRange&) const = default;
};

struct Series {
    std::vector<Balances> points;
    // The magnitude of the lowest negative balance point; 0 when there is none or for the
    // graphs of amounts.
    Cents deficit = 0;
};

// The points of a line graph, in list order. The running balance goes over every entry, in
// the range or not.
Series BuildSeries(int kind, DLL<Entry>& entries, Cents startingBalance, const DateRange& range);
// The same into a series kept between builds, whose room is reused.
void BuildSeries(int kind, DLL<Entry>& entries, Cents startingBalance, const DateRange& range,
                 Series& series);

} // namespace corvane
