/*
 * Looks up a transaction type's spellings in a fixed table and builds an entry's register
 * description and short date from its fields. Codes not in the table fall back to a shared Unknown
 * row.
 */
#include "model/entry.h"

#include <algorithm>
#include <iterator>

namespace corvane {

namespace {

// One row per code from 100 to 107. NamesOf and TypeFromKeyword scan the rows in order, so a code
// or keyword listed twice resolves to its first row.
constexpr TypeNames kTypes[] = {
    {Check, "Check", "Check (", "Check: ", "Check", "Check ", "Check: ", "Check", "CHECK"},
    {ATMWithdrawal, "ATMWithdrawal", "ATM Withdrawal", "ATM Withdrawal", "ATM Withdrawal",
     "ATM Withdrawals ", "ATM withdrawal ", "ATM Withdrawal", "ATM"},
    {AutomaticWithdrawal, "AutomaticWithdrawal", "Auto. Withdrawal", "Auto. Withdrawal",
     "Automatic Withdrawal", "Automatic Withdrawals ", "Automatic Withdrawal ",
     "Automatic Withdrawal", "EFT"},
    {OtherDebit, "OtherDebit", "Other Debit", "Other Debit", "Other Debit", "Other Debits ",
     "Other Debit ", "Other Debit", ""},
    {Deposit, "Deposit", "Deposit", "Deposit", "Other Debit", "Deposits ", "Deposit ", "Deposit",
     "DEP"},
    {Interest, "Interest", "Interest", "Interest", "Other Debit", "Interest ", "Interest ",
     "Interest", "INT"},
    {OtherIncrease, "OtherIncrease", "OtherIncrease", "OtherIncrease", "Other Debit",
     "Other Credits ", "Other Increase ", "Other Increase", "TXFR"},
    {DebitCard, "DebitCard", "Debit Card", "Debit Card", "Debit Card", "Debit Cards ",
     "Debit Card ", "Debit Card", "POS"},
};
// Returned by reference for unknown codes. It is not in kTypes, so TypeFromKeyword never matches
// it and reaches its Unknown fallback instead.
constexpr TypeNames kUnknownNames = {Unknown, "Unknown", "Unknown", "", "Other Debit",
                                     "",      "",        "Unknown", ""};

} // namespace

const TypeNames& NamesOf(std::int32_t type) {
    auto it = std::find_if(std::begin(kTypes), std::end(kTypes),
                           [type](const TypeNames& t) { return t.code == type; });
    return it == std::end(kTypes) ? kUnknownNames : *it;
}

bool IsDebitType(std::int32_t type) {
    return std::find(std::begin(DebitTypes), std::end(DebitTypes), type) != std::end(DebitTypes);
}

bool IsCreditType(std::int32_t type) {
    return std::find(std::begin(CreditTypes), std::end(CreditTypes), type) != std::end(CreditTypes);
}

std::string_view TypeKeyword(std::int32_t type) {
    return NamesOf(type).keyword;
}

std::int32_t TypeFromKeyword(std::string_view keyword) {
    for (const TypeNames& t : kTypes)
        if (t.keyword == keyword)
            return t.code;
    return Unknown;
}

std::string RegisterText(const Entry& e) {
    const std::string_view text = NamesOf(e.type).registerText;
    // Only checks add a number: checkNumber 1043 gives "Check (1043) ". Every other type returns
    // its table text unchanged.
    if (e.type == Check)
        return std::string(text) + e.checkNumber.str() + ") ";
    return std::string(text);
}

std::string ShortDate(const Entry& e) {
    std::string_view year = e.year.view();
    // Takes characters 2 and 3 of the year: "1998" gives "98". A year of two or fewer characters
    // gives an empty part, as in "3/7/".
    std::string yy = year.size() > 2 ? std::string(year.substr(2, 2)) : std::string();
    return e.month.str() + "/" + e.day.str() + "/" + yy;
}

} // namespace corvane
