#pragma once

#include "audit/audit_searches.h"
#include "model/dll.h"
#include "model/entry.h"
#include "support/test_data.h"

#include <utility>
#include <vector>

namespace corvane::test {

// The audit's small account, in chronological order (the position each entry has once the
// audit has opened). Checks 101, 102 and 105 with 103 and 104 missing; 12 and "012" sharing a
// number; a non-check numbered between checks (60, 150, 204); the first date in 1951 and the
// last in 2050; comments that differ only in case, one that only begins like them, one with an
// accented letter.
inline std::vector<Entry> AuditFixture() {
    return {
        MakeEntry(Check, "12", "12", "31", "1951", "Books", "999", 1),              // 1
        MakeEntry(Check, "101", "1", "15", "2000", "Rent", "1000", 1),              // 2
        MakeEntry(Check, "102", "3", "1", "2000", "rent", "2500", 0),               // 3
        MakeEntry(ATMWithdrawal, "204", "5", "5", "2000", "Cash", "2000", 1),       // 4
        MakeEntry(Deposit, "none", "5", "6", "2000", "RENT", "150000", 1),          // 5
        MakeEntry(Interest, "", "5", "7", "2000", "Interest", "5", 1),              // 6
        MakeEntry(OtherDebit, "60", "6", "1", "2000", "Fee", "50", 1),              // 7
        MakeEntry(Deposit, "150", "6", "2", "2000", "Transfer", "10000", 1),        // 8
        MakeEntry(Check, "012", "7", "4", "2001", "Books", "1001", 0),              // 9
        MakeEntry(DebitCard, "none", "8", "8", "2001", "rent", "1000", 0),          // 10
        MakeEntry(AutomaticWithdrawal, "none", "9", "9", "2001", "Gym", "3000", 1), // 11
        MakeEntry(OtherIncrease, "none", "11", "11", "2001", "Refund", "700", 1),   // 12
        MakeEntry(Unknown, "none", "12", "12", "2001", "rent", "000", 0),           // 13
        MakeEntry(Deposit, "none", "12", "20", "2001", "Caf\xe9", "300", 1),        // 14
        MakeEntry(Check, "201", "1", "1", "2002", "Phone", "4000", 1),              // 15
        MakeEntry(Check, "207", "2", "2", "2002", "Gas", "1000", 0),                // 16
        MakeEntry(Check, "105", "6", "30", "2050", "Rent deposit", "1000", 0),      // 17
    };
}

// The fixture's entries in another order, as an account sorted some other way would hold them.
inline void FillShuffled(DLL<Entry>& list, const std::vector<Entry>& entries) {
    list.clear();
    for (std::size_t i = 0; i < entries.size(); ++i)
        list.Insert(i % 2 ? 0 : list.count(), entries[(i * 7) % entries.size()]);
}

// The reordering of Missing Checks as the loop is written, n * n comparisons: the reference
// for the fast one.
inline void LiteralCheckNumberOrder(std::vector<Entry>& list) {
    auto value = [](const Entry& e) { return CheckNumberValue(e.checkNumber); };
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = 0; j < list.size(); ++j)
            if (value(list[i]) < value(list[j]))
                std::swap(list[i], list[j]);
}

} // namespace corvane::test
