/*
 * Checks that keyword, register text and debit or credit tables agree for every type, that
 * keywords match only exactly, and that short dates keep the last two year digits.
 */
#include "model/entry.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::MakeEntry;

// Code 555 is outside the table: it gets the Unknown keyword and text and is neither debit nor
// credit. Its keyword is not read back, since "Unknown" gives the Unknown code, not 555.
TEST(TransactionType, TablesAgreeForEveryCode) {
    struct Row {
        std::int32_t code;
        const char* keyword;
        const char* registerText;
        bool debit, credit;
    };
    const Row rows[] = {
        {Check, "Check", "Check (1043) ", true, false},
        {ATMWithdrawal, "ATMWithdrawal", "ATM Withdrawal", true, false},
        {AutomaticWithdrawal, "AutomaticWithdrawal", "Auto. Withdrawal", true, false},
        {OtherDebit, "OtherDebit", "Other Debit", true, false},
        {Deposit, "Deposit", "Deposit", false, true},
        {Interest, "Interest", "Interest", false, true},
        {OtherIncrease, "OtherIncrease", "OtherIncrease", false, true},
        {DebitCard, "DebitCard", "Debit Card", true, false},
        {Unknown, "Unknown", "Unknown", false, false},
        {555, "Unknown", "Unknown", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        Entry e = MakeEntry(r.code, "1043", "6", "3", "1996", "", "100");
        EXPECT_EQ(TypeKeyword(r.code), r.keyword);
        EXPECT_EQ(RegisterText(e), r.registerText);
        EXPECT_EQ(IsDebitType(r.code), r.debit);
        EXPECT_EQ(IsCreditType(r.code), r.credit);
        if (r.code != 555) {
            EXPECT_EQ(TypeFromKeyword(r.keyword), r.code);
        }
    }
}

// Lower case, a trailing blank and the empty string all fall back to Unknown.
TEST(TransactionType, KeywordsMatchExactly) {
    EXPECT_EQ(TypeFromKeyword("check"), Unknown);
    EXPECT_EQ(TypeFromKeyword("Check "), Unknown);
    EXPECT_EQ(TypeFromKeyword(""), Unknown);
}

// Month and day stay unpadded, so March 7, 2005 gives "3/7/05".
TEST(Entry, ShortDateTakesLastTwoYearDigits) {
    EXPECT_EQ(ShortDate(MakeEntry(Check, "", "3", "7", "2005", "", "1")), "3/7/05");
    EXPECT_EQ(ShortDate(MakeEntry(Check, "", "12", "31", "1999", "", "1")), "12/31/99");
}
