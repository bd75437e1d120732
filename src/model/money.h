#pragma once

#include "model/entry.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace corvane {

// Cents. Every sum and balance is 64-bit and saturates instead of wrapping.
using Cents = std::int64_t;

// Typed amounts may have at most this many digits before the point.
inline constexpr int kMaxAmountWholeDigits = 13;
// An account file's amount holds up to 19 digits of cents: 17 before the point.
inline constexpr int kMaxStoredAmountWholeDigits = 17;

// Validates a typed field and normalises it in place. Kinds: 'a' amount (to cents digits),
// 'r' reminder amount (to money text with a point), 'm' month, 'd' day, 'y' two-digit year.
// Returns 1 when valid, 0 when not (the text may then be partly changed).
int ParseField(std::string& text, char kind);
// A typed amount that may be below zero (a balance): what ParseField kind 'a' takes, with an
// optional leading minus. False, with cents unchanged, when it is not one.
bool ParseSignedAmount(std::string_view text, Cents& cents);
// Kind 'a' for a field the program fills with amounts from the account (the audit's range):
// the same forms, with as many digits as a file may hold, so that whatever the program puts
// in such a field it takes back. Values beyond the 64-bit range read as its limit, as the
// entries' amounts do.
int ParseStoredAmount(std::string& text);

// Cents text (signed, as held or as produced by LongToText) to display text: 1234 -> 12.34,
// 50 -> .50, 5 -> .05, 0 -> 0.00.
std::string FormatMoney(std::string_view cents);
std::string FormatMoney(Cents cents);

// A validated one- or two-digit year to the stored four digits: below 51 is 20yy, else 19yy.
std::string ExpandYear(std::string_view yy);

// Decimal text-to-integer conversions in the manner of the C runtime: leading blanks, an
// optional sign, then digits up to the first non-digit. They saturate rather than overflow.
std::int64_t ParseLongGeneral(std::string_view text);
inline std::int64_t ParseLong(std::string_view text) {
    // Most texts are short unsigned numbers: take them without the general checks.
    if (text.empty() || text.size() > 18 || text[0] < '0' || text[0] > '9')
        return ParseLongGeneral(text);
    std::int64_t value = 0;
    for (char c : text) {
        const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
        if (digit > 9)
            break;
        value = value * 10 + digit;
    }
    return value;
}
inline int ParseInt(std::string_view text) {
    std::int64_t v = ParseLong(text);
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
std::string LongToText(std::int64_t value);

// An amount text as cents (leading digits only; never negative).
inline Cents AmountCents(std::string_view amount) {
    return std::max<Cents>(0, ParseLong(amount));
}
Cents AddCents(Cents a, Cents b);
// What the entry does to a balance: minus for debits, plus for credits, 0 for Unknown.
Cents EntryEffect(const Entry& e);

} // namespace corvane
