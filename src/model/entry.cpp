#include "model/entry.h"

#include <algorithm>
#include <iterator>

namespace corvane {

namespace {

struct TypeInfo {
    std::int32_t code;
    std::string_view keyword;
    std::string_view registerText;
};

constexpr TypeInfo kTypes[] = {
    {Check, "Check", "Check ("},
    {ATMWithdrawal, "ATMWithdrawal", "ATM Withdrawal"},
    {AutomaticWithdrawal, "AutomaticWithdrawal", "Auto. Withdrawal"},
    {OtherDebit, "OtherDebit", "Other Debit"},
    {Deposit, "Deposit", "Deposit"},
    {Interest, "Interest", "Interest"},
    {OtherIncrease, "OtherIncrease", "OtherIncrease"},
    {DebitCard, "DebitCard", "Debit Card"},
};

const TypeInfo* findType(std::int32_t code) {
    auto it = std::find_if(std::begin(kTypes), std::end(kTypes),
                           [code](const TypeInfo& t) { return t.code == code; });
    return it == std::end(kTypes) ? nullptr : it;
}

} // namespace

bool IsDebitType(std::int32_t type) {
    return std::find(std::begin(DebitTypes), std::end(DebitTypes), type) != std::end(DebitTypes);
}

bool IsCreditType(std::int32_t type) {
    return std::find(std::begin(CreditTypes), std::end(CreditTypes), type) != std::end(CreditTypes);
}

std::string_view TypeKeyword(std::int32_t type) {
    const TypeInfo* t = findType(type);
    return t ? t->keyword : std::string_view("Unknown");
}

std::int32_t TypeFromKeyword(std::string_view keyword) {
    for (const TypeInfo& t : kTypes)
        if (t.keyword == keyword)
            return t.code;
    return Unknown;
}

std::string RegisterText(const Entry& e) {
    const TypeInfo* t = findType(e.type);
    if (!t)
        return "Unknown";
    if (e.type == Check)
        return std::string(t->registerText) + e.checkNumber.str() + ") ";
    return std::string(t->registerText);
}

std::string ShortDate(const Entry& e) {
    std::string_view year = e.year.view();
    std::string yy = year.size() > 2 ? std::string(year.substr(2, 2)) : std::string();
    return e.month.str() + "/" + e.day.str() + "/" + yy;
}

} // namespace corvane
