/*
 * Builds a large, repeatable account register for the benchmarks. MakeSyntheticAccount draws every
 * choice from a Mersenne Twister seeded by the caller, so the same count and seed always give the
 * same entries. It walks a calendar date forward from 1 January 1990 and appends each entry at the
 * end of the list, so the entries come out in date order. SharedAccount builds one such list per
 * count on first request, sorts it chronologically and hands the same list to every later caller.
 */
#include "synthetic_account.h"

#include "model/sort.h"

#include <map>
#include <memory>
#include <random>
#include <string>

namespace corvane::bench {

namespace {

// Thirty payees. Checks draw from all of them, debit cards from indices 4 to 23, and automatic
// withdrawals only from the first four.
const char* const kPayees[] = {
    "Rent",        "Electric Co.",  "Gas & Water", "Phone",    "Groceries",    "Hardware Store",
    "Dr. Alvarez", "Car Insurance", "Tuition",     "Church",   "Book Club",    "Pharmacy",
    "Garage",      "Cable TV",      "Dentist",     "Gifts",    "Restaurant",   "Daycare",
    "Gym",         "Vet",           "Credit Card", "Mortgage", "Property Tax", "Piano Lessons",
    "Florist",     "Plumber",       "Newspaper",   "Charity",  "Lawn Service", "Bakery",
};

// A plain calendar date. advance carries any overflow into the following months, using the
// Gregorian leap-year rule for February. For example, 28 February 1992 advanced by 2 gives day 30,
// which is more than 29, so it becomes 1 March.
struct Day {
    int year, month, day;
    void advance(int days) {
        static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        day += days;
        for (;;) {
            bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
            if (day <= length)
                break;
            day -= length;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
};

} // namespace

// About one entry in three moves the date on by 1 to 3 days, so several entries often share a day.
// The roll out of 100 splits the types 40/20/12/8/3/13/3/1 percent. Check numbers count up from
// 1001.
void MakeSyntheticAccount(DLL<Entry>& entries, std::int32_t count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Day date{1990, 1, 1};
    int nextCheck = 1001;
    for (std::int32_t i = 0; i < count; ++i) {
        if (below(3) == 0)
            date.advance(1 + below(3));
        Entry e;
        int roll = below(100);
        if (roll < 40) {
            e.type = Check;
            e.checkNumber = std::to_string(nextCheck++);
            e.comment = kPayees[below(30)];
            e.amount = std::to_string(500 + below(150000));
        } else if (roll < 60) {
            e.type = DebitCard;
            e.comment = kPayees[4 + below(20)];
            e.amount = std::to_string(100 + below(20000));
        } else if (roll < 72) {
            e.type = ATMWithdrawal;
            e.comment = "Cash";
            // Cash withdrawals are whole multiples of 2000, from 2000 to 20000.
            e.amount = std::to_string(2000 * (1 + below(10)));
        } else if (roll < 80) {
            e.type = AutomaticWithdrawal;
            e.comment = kPayees[below(4)];
            e.amount = std::to_string(3000 + below(50000));
        } else if (roll < 83) {
            e.type = OtherDebit;
            e.comment = "Bank fee";
            e.amount = std::to_string(100 + below(3000));
        } else if (roll < 96) {
            e.type = Deposit;
            e.comment = below(2) ? "Paycheck" : "Transfer from savings";
            e.amount = std::to_string(50000 + below(400000));
        } else if (roll < 99) {
            e.type = Interest;
            e.comment = "Interest";
            e.amount = std::to_string(1 + below(2000));
        } else {
            e.type = OtherIncrease;
            e.comment = "Refund";
            e.amount = std::to_string(100 + below(10000));
        }
        e.month = std::to_string(date.month);
        e.day = std::to_string(date.day);
        e.year = std::to_string(date.year);
        // Every entry except the last 30 is cleared. Each of the last 30 is cleared or not with
        // even odds.
        e.cleared = i < count - 30 ? 1 : below(2);
        entries.Insert(entries.count(), e);
    }
}

// Each list is owned by a static map of unique_ptr, so the reference stays valid for the life of
// the process. The count is narrowed to 32 bits for the generator.
DLL<Entry>& SharedAccount(std::int64_t count) {
    static std::map<std::int64_t, std::unique_ptr<DLL<Entry>>> made;
    auto& slot = made[count];
    if (!slot) {
        slot = std::make_unique<DLL<Entry>>();
        MakeSyntheticAccount(*slot, static_cast<std::int32_t>(count));
        SortTheEntries(*slot, SortChronological);
    }
    return *slot;
}

} // namespace corvane::bench
