#pragma once

#include "model/fixed_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// Codes held in Entry::type.
enum TransactionType : std::int32_t {
    Check = 100,
    ATMWithdrawal = 101,
    AutomaticWithdrawal = 102,
    OtherDebit = 103,
    Deposit = 104,
    Interest = 105,
    OtherIncrease = 106,
    DebitCard = 107,
    Unknown = 900,
};

inline constexpr std::int32_t DebitTypes[] = {Check, ATMWithdrawal, AutomaticWithdrawal, OtherDebit,
                                              DebitCard};
inline constexpr std::int32_t CreditTypes[] = {Deposit, Interest, OtherIncrease};

// One transaction. Plain record, copied by value everywhere.
struct Entry {
    std::int32_t selected = 0;
    std::int32_t cleared = 0;
    std::int32_t type = Unknown;
    FixedText<10> checkNumber;
    FixedText<4> month;
    FixedText<4> day;
    FixedText<6> year;
    FixedText<31> comment;
    FixedText<20> amount;

    bool operator==(const Entry&) const = default;
};

bool IsDebitType(std::int32_t type);
bool IsCreditType(std::int32_t type);

// Every way the program spells a type, one row per type. The spellings differ on purpose (the
// screens grew apart and their users know them): keep each as it is.
struct TypeNames {
    std::int32_t code;
    std::string_view keyword;      // the account file's
    std::string_view registerText; // a check's is followed by its number and ") "
    std::string_view auditLabel;   // the audit's result lines; a check's is followed by its number
    std::string_view auditName;    // the audit's withdrawal lists (debits only reach them)
    std::string_view sliceLabel;   // the pie graphs' legends
    std::string_view entryText;    // the entry dialog's last entry; a check's takes its number
    std::string_view exportName;   // the exports' type column
    // The QIF N field's word, as Quicken and the banks write it and the importer reads it
    // back; a check's number takes its place when it has one, and a type without a word
    // leaves the field out.
    std::string_view qifNumber;
};
// The row of a type; the Unknown row for any code outside 100-107.
const TypeNames& NamesOf(std::int32_t type);

// The account file keyword of a type ("Unknown" for any code outside 100-107).
std::string_view TypeKeyword(std::int32_t type);
// The code for an account file keyword; any text that is not one of the eight gives Unknown.
std::int32_t TypeFromKeyword(std::string_view keyword);
// The description shown in the register and in copied text: "Check (1043) " for checks.
std::string RegisterText(const Entry& e);
// The date as m/d/yy, taking the third and fourth characters of the year.
std::string ShortDate(const Entry& e);

} // namespace corvane
