#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "support/test_data.h"

#include <vector>

namespace corvane::test {

// An account that touches every rule of the exports: each type, an empty check number and
// comment, 8-bit characters, a comment with a comma and quotes, comments that mean something
// to ledger, a 31st of February, an entry of unknown type, and a register order that is not
// the date order (the balances must still run by date).
inline std::vector<Entry> ExportSampleEntries() {
    return {
        MakeEntry(Deposit, "", "6", "5", "1996", "", "50000"),
        MakeEntry(Check, "1043", "6", "3", "1996", "Rent June", "123456", 1),
        MakeEntry(ATMWithdrawal, "", "7", "1", "1996", "ATM on Main St", "2000"),
        MakeEntry(Check, "1044", "2", "31", "2005", "Caf\xE9 \"Le Coin\", Paris", "5", 1),
        MakeEntry(DebitCard, "", "3", "1", "2005", "Books; paper  & (ink)", "1999", 1),
        MakeEntry(AutomaticWithdrawal, "", "3", "2", "2005", "(Gym) monthly", "3000"),
        MakeEntry(OtherDebit, "", "3", "2", "2005", "*Bank fee | \x80 2", "150", 1),
        MakeEntry(Interest, "", "3", "31", "2005", "Interest", "7", 1),
        MakeEntry(OtherIncrease, "", "4", "1", "2005", "Refund", "2500"),
        MakeEntry(Unknown, "1045", "12", "31", "1999", "Transfer", "700", 1),
        MakeEntry(Check, "10)4;6", "1", "15", "2006", "Line\none", "0"),
    };
}

inline constexpr Cents kExportSampleStartingBalance = -500;

} // namespace corvane::test
