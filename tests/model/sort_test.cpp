#include "model/sort.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace corvane;
using corvane::test::AsMakeEntryRows;
using corvane::test::Fill;
using corvane::test::MakeEntry;
using corvane::test::ToVector;

namespace {

// Named entries so that expected orders read as lists of names (the comment is the name).
std::vector<Entry> Sample() {
    return {
        MakeEntry(Check, "1001", "6", "3", "1996", "rent", "90000"),
        MakeEntry(Check, "999", "6", "3", "1996", "RENT", "90000"),
        MakeEntry(Deposit, "", "6", "1", "1996", "pay", "250000"),
        MakeEntry(ATMWithdrawal, "", "12", "25", "1995", "gifts", "900"),
        MakeEntry(DebitCard, "", "1", "2", "1997", "food", "1000"),
        MakeEntry(Interest, "", "1", "2", "1997", "bank", "050"),
        MakeEntry(Unknown, "", "10", "9", "1996", "odd", "7"),
    };
}

std::vector<std::string> Names(const std::vector<Entry>& entries) {
    std::vector<std::string> names;
    for (const Entry& e : entries)
        names.push_back(e.comment.str());
    return names;
}

std::vector<std::string> Sorted(std::vector<Entry> entries, int mode) {
    DLL<Entry> list;
    Fill(list, entries);
    SortTheEntries(list, mode);
    return Names(ToVector(list));
}

using Names_ = std::vector<std::string>;

} // namespace

TEST(SortTheEntries, EachModeOrder) {
    struct Row {
        int mode;
        Names_ order;
    };
    const Row rows[] = {
        // Dates compare as numbers (month 12 of 1995 before 6 of 1996); a day's entries by check
        // number, then type.
        {SortChronological, {"gifts", "pay", "RENT", "rent", "odd", "bank", "food"}},
        {SortReverseChronological, {"food", "bank", "odd", "rent", "RENT", "pay", "gifts"}},
        // Amounts compare as cents: 050 is 50, 900 is below 1000.
        {SortLowToHigh, {"odd", "bank", "gifts", "food", "RENT", "rent", "pay"}},
        {SortHighToLow, {"pay", "RENT", "rent", "food", "gifts", "bank", "odd"}},
        // Entries without a number (0) first, by date; then 999 before 1001.
        {SortByCheckNumber, {"gifts", "pay", "odd", "bank", "food", "RENT", "rent"}},
        {SortByType, {"RENT", "rent", "gifts", "pay", "bank", "food", "odd"}},
        // Comments without regard to case; equal comments by type, then date.
        {SortByComments, {"bank", "food", "gifts", "odd", "pay", "RENT", "rent"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Sorted(Sample(), r.mode), r.order) << "mode " << r.mode;
}

TEST(SortTheEntries, EveryStartingOrderGivesTheSameResult) {
    std::vector<Entry> entries = Sample();
    // Near-duplicates that differ only in fields late in the tie-break.
    entries.push_back(MakeEntry(Check, "5", "2", "2", "1996", "dup", "100", 0));
    entries.push_back(MakeEntry(Check, "5", "2", "2", "1996", "dup", "100", 1));
    entries.push_back(MakeEntry(Check, "05", "2", "2", "1996", "dup", "100", 1));
    entries.push_back(MakeEntry(Check, "5", "2", "2", "1996", "dup", "0100", 1));
    entries.push_back(MakeEntry(Check, "5", "02", "2", "1996", "dup", "100", 1));
    std::mt19937 rng(3);
    for (int mode = SortByCheckNumber; mode <= SortByComments; ++mode) {
        DLL<Entry> reference;
        Fill(reference, entries);
        SortTheEntries(reference, mode);
        for (int round = 0; round < 20; ++round) {
            std::shuffle(entries.begin(), entries.end(), rng);
            DLL<Entry> list;
            Fill(list, entries);
            SortTheEntries(list, mode);
            ASSERT_EQ(ToVector(list), ToVector(reference)) << "mode " << mode << ", sorting:\n"
                                                           << AsMakeEntryRows(entries);
        }
    }
}

TEST(SortTheEntries, ReverseIsTheExactReverse) {
    DLL<Entry> forward, backward;
    Fill(forward, Sample());
    Fill(backward, Sample());
    SortTheEntries(forward, SortChronological);
    SortTheEntries(backward, SortReverseChronological);
    std::vector<Entry> f = ToVector(forward), b = ToVector(backward);
    std::reverse(b.begin(), b.end());
    EXPECT_EQ(f, b);
}

TEST(SortTheEntries, KeepsEveryRecordAndTheSelectedFlag) {
    std::vector<Entry> entries = Sample();
    entries[2].selected = 1;
    DLL<Entry> list;
    Fill(list, entries);
    SortTheEntries(list, SortLowToHigh);
    ASSERT_EQ(list.count(), static_cast<int>(entries.size()));
    std::vector<Entry> got = ToVector(list);
    for (const Entry& e : entries)
        EXPECT_EQ(std::count(got.begin(), got.end(), e), 1);
    // The list stays usable by position afterwards.
    list.Insert(list.count(), Sample()[0]);
    EXPECT_EQ(list.Get(list.count()).comment.str(), "rent");
}

TEST(SortTheEntries, EmptyAndOneElementLists) {
    DLL<Entry> list;
    SortTheEntries(list, SortChronological);
    EXPECT_EQ(list.count(), 0);
    list.Insert(0, Sample()[0]);
    SortTheEntries(list, SortByComments);
    EXPECT_EQ(list.count(), 1);
}

namespace {

// Random entries drawn from small pools, so that every field ties often, comments differ in
// letter case only, and whole records repeat (told apart by their selected flag alone).
std::vector<corvane::Entry> TieHeavyEntries(std::mt19937& rng, int n) {
    using namespace corvane;
    const char* comments[] = {"rent", "Rent", "RENT", "", "Café", "CAFÉ", "zz", "a b"};
    const std::int32_t types[] = {Check, Deposit, DebitCard, Interest, 900, 42, 113, 114};
    // Numbers beyond what the sort's short keys hold exactly are in every pool too.
    const char* amounts[] = {"0", "5", "500", "-3", "12x", "99999999999", "999999999999999999"};
    const char* checks[] = {"", "7", "07", "1001", "-2", "abc", "99999999", "99999998"};
    const char* months[] = {"1", "2", "3", "40", "-1"};
    const char* days[] = {"1", "2", "99"};
    const char* years[] = {"1999", "2001", "5000", "5001", "-7"};
    auto pick = [&](auto& pool) { return pool[rng() % std::size(pool)]; };
    std::vector<Entry> out;
    for (int i = 0; i < n; ++i) {
        if (!out.empty() && rng() % 5 == 0) {
            Entry copy = out[rng() % out.size()];
            copy.selected = static_cast<std::int32_t>(rng() % 4);
            out.push_back(copy);
            continue;
        }
        Entry e = corvane::test::MakeEntry(pick(types), pick(checks), pick(months), pick(days),
                                           pick(years), pick(comments), pick(amounts),
                                           static_cast<int>(rng() % 2));
        e.selected = static_cast<std::int32_t>(rng() % 3);
        out.push_back(e);
    }
    return out;
}

} // namespace

// The sort's keys, merging and placement must give exactly what a stable sort with the
// one-pair comparison gives, whatever order the list comes in: random, already sorted, sorted
// with a few entries added in front (an edit), or reversed (a file as read).
TEST(SortTheEntries, SameOrderAsAStableSortOfThePairComparison) {
    using namespace corvane;
    std::mt19937 rng(14);
    for (int round = 0; round < 60; ++round) {
        std::vector<Entry> items = TieHeavyEntries(rng, 1 + static_cast<int>(rng() % 300));
        for (int mode = SortByCheckNumber; mode <= SortByComments; ++mode) {
            std::vector<Entry> start = items;
            const int shape = round % 4;
            auto stable = [mode](std::vector<Entry> v) {
                std::stable_sort(v.begin(), v.end(), [mode](const Entry& a, const Entry& b) {
                    return EntryBefore(a, b, mode);
                });
                return v;
            };
            if (shape == 1)
                start = stable(start);
            if (shape == 2) { // a few new entries in front of a sorted list
                std::vector<Entry> sorted = stable(start);
                std::rotate(sorted.begin(), sorted.end() - std::min<std::size_t>(3, sorted.size()),
                            sorted.end());
                start = sorted;
            }
            if (shape == 3) {
                start = stable(start);
                std::reverse(start.begin(), start.end());
            }
            DLL<Entry> list;
            Fill(list, start);
            if (shape == 0 && start.size() > 4) { // nodes freed and taken again
                list.Remove(2);
                list.Remove(3);
                list.Insert(1, start[1]);
                start.erase(start.begin() + 3);
            }
            const std::string input = AsMakeEntryRows(list);
            SortTheEntries(list, mode);
            ASSERT_EQ(ToVector(list), stable(start)) << "mode " << mode << ", sorting:\n" << input;
            // Positions still work after the elements were moved about.
            list.Insert(0, start.front());
            list.Remove(1);
            EXPECT_EQ(list.count(), static_cast<std::int32_t>(start.size()));
        }
    }
}

// The order check follows a list as it is appended to and says it is in order exactly when no
// entry sorts before the one ahead of it (records equal in every field may stand either way):
// lists in order with repeats, with one entry moved, reversed, random.
TEST(ChronologicalCheck, SaysInOrderExactlyWhenNoEntryComesBeforeTheOneAheadOfIt) {
    using namespace corvane;
    std::mt19937 rng(31);
    auto before = [](const Entry& a, const Entry& b) {
        return EntryBefore(a, b, SortChronological);
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<Entry> items = TieHeavyEntries(rng, static_cast<int>(rng() % 40));
        const int shape = round % 4;
        if (shape != 3)
            std::stable_sort(items.begin(), items.end(), before);
        if (shape == 1 && items.size() > 1)
            std::swap(items[rng() % items.size()], items[rng() % items.size()]);
        if (shape == 2)
            std::reverse(items.begin(), items.end());
        DLL<Entry> list;
        ChronologicalCheck check;
        for (const Entry& e : items) {
            list.Insert(list.count(), e);
            check.next(list.last());
        }
        EXPECT_EQ(check.inOrder(), std::is_sorted(items.begin(), items.end(), before))
            << "round " << round;
    }
}
