/*
 * Writes seeded random accounts with AccountFileBytes, reads each back with ParseAccountBytes, and
 * compares entries, balance, password and the protection flag. It then sorts both lists with the
 * same mode and checks that they match, along with the bytes of unprotected accounts.
 * RandomAccounts draws every value from one 64-bit Mersenne twister, so a seed reproduces the
 * whole run.
 */
#include "model/account_file.h"
#include "model/sort.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <random>

using namespace corvane;
using corvane::test::ToVector;

namespace {

class RandomAccounts {
public:
    explicit RandomAccounts(unsigned seed) : m_rng(seed) {}

    // Returns a value from 0 to n - 1. n must be positive.
    int below(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

    // Any character a user can type: printable 8-bit text.
    char textChar() {
        for (;;) {
            // Character codes 32 to 255 except 0x7F, so control characters below 32 never appear.
            int c = 32 + below(224);
            if (c != 0x7F)
                return static_cast<char>(c);
        }
    }

    std::string text(int maxLength, bool spaces) {
        std::string s;
        for (int i = below(maxLength + 1); i > 0; --i) {
            char c = textChar();
            // When spaces are not allowed they become 'x', so the field stays a single word.
            s += (!spaces && c == ' ') ? 'x' : c;
        }
        return s;
    }

    std::string digits(int minLength, int maxLength) {
        std::string s;
        // The length is from minLength to maxLength inclusive.
        for (int i = minLength + below(maxLength - minLength + 1); i > 0; --i)
            s += static_cast<char>('0' + below(10));
        return s;
    }

    Entry entry() {
        static const std::int32_t types[] = {Check,         ATMWithdrawal, AutomaticWithdrawal,
                                             OtherDebit,    Deposit,       Interest,
                                             OtherIncrease, DebitCard,     Unknown};
        Entry e;
        e.type = types[below(9)];
        e.cleared = below(2);
        // About one check number in three is free text instead of digits.
        e.checkNumber = below(3) ? digits(0, 9) : text(9, false);
        e.month = std::to_string(1 + below(12));
        e.day = std::to_string(1 + below(31));
        e.year = std::to_string(1951 + below(100));
        e.comment = text(30, true);
        e.amount = digits(1, 19);
        return e;
    }

    Cents balance() {
        // The magnitude is below 10^12, and its sign is chosen at random.
        std::int64_t magnitude = static_cast<std::int64_t>(m_rng() % 1'000'000'000'000ULL);
        return below(2) ? -magnitude : magnitude;
    }

private:
    std::mt19937_64 m_rng;
};

} // namespace

TEST(AccountRoundTrip, RandomAccountsSurviveWriteReadSort) {
    RandomAccounts random(20261212);
    for (int account = 0; account < 3000; ++account) {
        SCOPED_TRACE(account);
        // Every other account is protected. Its password ends in "p", so it is never empty.
        const int protect = account % 2;
        const std::string password = protect ? random.text(10, true) + "p" : "";
        DLL<Entry> original;
        for (int i = random.below(30); i > 0; --i)
            original.Insert(original.count(), random.entry());
        const Cents balance = random.balance();

        std::string bytes = AccountFileBytes(original, balance, password, protect);

        DLL<Entry> read;
        Cents readBalance = 0;
        std::string readPassword;
        int readFlag = -1;
        ASSERT_EQ(ParseAccountBytes(bytes, read, readBalance, readPassword, readFlag,
                                    [&](const std::string& stored) { return stored == password; }),
                  1);
        EXPECT_EQ(readBalance, balance);
        EXPECT_EQ(readFlag, protect);
        EXPECT_EQ(readPassword, password);

        // The reader hands back reverse file order.
        std::vector<Entry> expected = ToVector(original);
        std::vector<Entry> got = ToVector(read);
        ASSERT_EQ(std::vector<Entry>(got.rbegin(), got.rend()), expected);

        // Sorted, both give the same list, and saving it twice gives the same bytes.
        int mode = SortByCheckNumber + account % 7;
        SortTheEntries(original, mode);
        SortTheEntries(read, mode);
        ASSERT_EQ(ToVector(read), ToVector(original));
        if (!protect) {
            ASSERT_EQ(AccountFileBytes(read, readBalance, "", 0),
                      AccountFileBytes(original, balance, "", 0));
        }
    }
}
