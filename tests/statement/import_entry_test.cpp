/*
 * Table-driven tests of how one statement line becomes a register entry. ImportType picks the
 * entry type from the line's kind, check number, format and sign. ImportCheckNumber normalises the
 * check number. EntryForLine builds the whole Entry. LineProblem gives the reason a line cannot be
 * imported, or an empty string. Each loop tags a failure with the row's input.
 */
#include "statement/import_entry.h"

#include "import_fixture.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::Line;

TEST(ImportEntry, TypeFromTheStatementAndTheSign) {
    struct Row {
        const char* kind;
        Cents amount;
        const char* checkNumber;
        StatementFormat format;
        std::int32_t type;
    };
    const StatementFormat ofx = StatementFormat::Ofx, qif = StatementFormat::Qif,
                          csv = StatementFormat::Csv;
    // A check number makes a debit a Check whatever the kind. OFX kinds map to specific types, and
    // QIF and CSV lines, with no kind, fall back on the sign alone.
    const Row rows[] = {
        {"CHECK", -100, "", ofx, Check},
        {"DEBIT", -100, "1043", ofx, Check}, // any line with a check number
        {"", -100, "77", csv, Check},
        {"ATM", -100, "", ofx, ATMWithdrawal},
        {"CASH", -100, "", ofx, ATMWithdrawal},
        {"POS", -100, "", ofx, DebitCard},
        {"DIRECTDEBIT", -100, "", ofx, AutomaticWithdrawal},
        {"REPEATPMT", -100, "", ofx, AutomaticWithdrawal},
        {"PAYMENT", -100, "", ofx, AutomaticWithdrawal},
        {"FEE", -100, "", ofx, OtherDebit},
        {"SRVCHG", -100, "", ofx, OtherDebit},
        {"DEBIT", -100, "", ofx, OtherDebit},
        {"OTHER", -100, "", ofx, OtherDebit},
        {"", -100, "", qif, OtherDebit},
        {"", -100, "", csv, OtherDebit},
        {"DEP", 100, "", ofx, Deposit},
        {"DIRECTDEP", 100, "", ofx, Deposit},
        {"INT", 100, "", ofx, Interest},
        {"DIV", 100, "", ofx, Interest},
        {"CREDIT", 100, "", ofx, OtherIncrease},
        {"XFER", 100, "", ofx, OtherIncrease},
        {"", 100, "", csv, Deposit},
        {"", 100, "", qif, Deposit},
        // A type that contradicts the sign never turns the amount around.
        {"DEP", -100, "", ofx, OtherDebit},
        {"ATM", 100, "", ofx, OtherIncrease},
        {"CHECK", 100, "1043", ofx, OtherIncrease},
        {"INT", -100, "", ofx, OtherDebit},
        {"", 0, "", csv, Deposit},
    };
    // Every row also checks that the type's debit side agrees with the sign. A zero amount counts
    // as a credit and becomes a Deposit.
    for (const Row& r : rows) {
        StatementLine line = Line(20261201, r.amount, "X", "", r.checkNumber, r.kind);
        const std::int32_t type = ImportType(line, r.format);
        EXPECT_EQ(type, r.type) << r.kind << " " << r.amount;
        EXPECT_EQ(IsDebitType(type), r.amount < 0) << r.kind << " " << r.amount;
    }
}

TEST(ImportEntry, CheckNumbers) {
    // Leading zeros are dropped and up to nine digits are kept. Ten digits, empty, zero, letters,
    // a sign or a space all give "none".
    const std::pair<const char*, const char*> rows[] = {
        {"1043", "1043"},       {"0001043", "1043"}, {"123456789", "123456789"},
        {"1234567890", "none"}, {"", "none"},        {"0", "none"},
        {"12A", "none"},        {"-5", "none"},      {"12 3", "none"},
    };
    for (const auto& [given, stored] : rows)
        EXPECT_EQ(ImportCheckNumber(given), stored) << given;
}

TEST(ImportEntry, TheEntryAnImportAdds) {
    struct Row {
        StatementLine line;
        StatementFormat format;
        Entry entry;
    };
    // Expected entries keep the amount unsigned and padded to three digits (-5 becomes "005", -99
    // becomes "099"). They trim spaces from the payee, use the memo when the payee is empty,
    // otherwise "none", cut a long payee, and turn tabs and control characters into spaces.
    const Row rows[] = {
        {Line(20261201, -123456, "PG&E ELECTRIC", "F", "", "DIRECTDEBIT", "Dec bill"),
         StatementFormat::Ofx,
         test::MakeEntry(AutomaticWithdrawal, "none", "12", "1", "2026", "PG&E ELECTRIC", "123456",
                         1)},
        {Line(20260105, -5, "", "", "", "", "Service charge"), StatementFormat::Qif,
         test::MakeEntry(OtherDebit, "none", "1", "5", "2026", "Service charge", "005", 1)},
        {Line(20260105, 0, "", "", "", ""), StatementFormat::Csv,
         test::MakeEntry(Deposit, "none", "1", "5", "2026", "none", "000", 1)},
        {Line(20261231, -20000, "  CHECK   ", "", "001043", "CHECK"), StatementFormat::Ofx,
         test::MakeEntry(Check, "1043", "12", "31", "2026", "CHECK", "20000", 1)},
        {Line(19990704, 150, "A PAYEE WHOSE NAME IS FAR LONGER THAN THIRTY", "", "", "INT"),
         StatementFormat::Ofx,
         test::MakeEntry(Interest, "none", "7", "4", "1999", "A PAYEE WHOSE NAME IS FAR LONGE",
                         "150", 1)},
        {Line(20261201, -99, "TAB\tIN\x01TEXT"), StatementFormat::Csv,
         test::MakeEntry(OtherDebit, "none", "12", "1", "2026", "TAB IN TEXT", "099", 1)},
    };
    for (const Row& r : rows) {
        // Each row must first pass LineProblem, so a failure here reflects the conversion and not
        // a rejected line.
        ASSERT_EQ(LineProblem(r.line), "");
        EXPECT_EQ(EntryForLine(r.line, r.format), r.entry) << r.line.payee;
    }
    // A comment is cut to the field's 30 characters.
    EXPECT_EQ(decltype(Entry{}.comment)::capacity, 30u);
}

TEST(ImportEntry, LinesTheRegisterCannotHold) {
    struct Row {
        StatementLine line;
        const char* problem;
    };
    StatementLine read = Line(20261201, -100, "X");
    read.error = "line 7: the amount (12.5.0) is not a number";
    // A read error passes through unchanged. Dates are refused when missing, when not a real day
    // (Feb 30, month 13) or when the year is 999, while Feb 29 of 2024 passes. Amounts up to
    // fifteen nines pass, 10^15 is refused, and INT64_MIN is refused as well.
    const Row rows[] = {
        {read, "line 7: the amount (12.5.0) is not a number"},
        {Line(0, -100, "X"), "the line has no date"},
        {Line(20260230, -100, "X"), "the date is not a calendar date"},
        {Line(20261301, -100, "X"), "the date is not a calendar date"},
        {Line(9991231, -100, "X"), "the date is not a calendar date"},
        {Line(20240229, -100, "X"), ""},
        {Line(20261201, -999'999'999'999'999, "X"), ""},
        {Line(20261201, 1'000'000'000'000'000, "X"),
         "the amount is larger than the register can hold"},
        {Line(20261201, INT64_MIN, "X"), "the amount is larger than the register can hold"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LineProblem(r.line), r.problem) << r.line.date.year;
}
