/*
 * Checks typed-in fields and rewrites them in place, returning 1 or 0, and converts between cent
 * digits, integers and money text. Amounts end as plain cent digits, while rates keep their point.
 * Integer parsing and cent addition saturate instead of overflowing.
 */
#include "model/money.h"

#include <algorithm>
#include <limits>

namespace corvane {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Commas may appear anywhere and at most one point, which must have exactly two digits after it;
// commas do not count toward wholeDigits. Kind 'a' ends as cent digits, so "1,234.50" becomes
// "123450" and "12" becomes "1200"; other kinds keep the point, so "12" becomes "12.00".
int parseAmount(std::string& text, char kind, int wholeDigits = kMaxAmountWholeDigits) {
    if (text.empty())
        return 0;
    int points = 0;
    for (char c : text) {
        if (!isDigit(c) && c != '.' && c != ',')
            return 0;
        if (c == '.')
            ++points;
    }
    if (points >= 2)
        return 0;
    std::size_t point = text.find('.');
    if (points == 1 && point != text.size() - 3)
        return 0;
    std::size_t whole = point == std::string::npos ? text.size() : point;
    if (std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(whole), isDigit) >
        wholeDigits)
        return 0;
    if (points == 0)
        text += kind == 'a' ? "00" : ".00";
    if (kind == 'a')
        std::erase(text, '.');
    std::erase(text, ',');
    return 1;
}

int parseDatePart(std::string& text, int highest) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return 0;
    // Leading zeros go (07 is 7); checking the length first keeps long digit runs from
    // overflowing.
    text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
    // After stripping, "007" is "7" and an all-zero text keeps one "0", which the range check then
    // rejects.
    if (text.size() > 2)
        return 0;
    int value = ParseInt(text);
    return value >= 1 && value <= highest ? 1 : 0;
}

} // namespace

int ParseStoredAmount(std::string& text) {
    return parseAmount(text, 'a', kMaxStoredAmountWholeDigits);
}

int ParseField(std::string& text, char kind) {
    switch (kind) {
    case 'a':
    case 'r':
        return parseAmount(text, kind);
    case 'm':
        return parseDatePart(text, 12);
    case 'd':
        return parseDatePart(text, 31);
    case 'y':
        // The stored year holds four characters, so only one or two digits can be widened.
        return text.size() <= 2 && std::all_of(text.begin(), text.end(), isDigit) ? 1 : 0;
    default:
        return 0;
    }
}

bool ParseSignedAmount(std::string_view text, Cents& cents) {
    // Only a leading minus counts; "-3" is checked as "3", giving the cent digits "300", and a
    // lone "-" fails.
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits(negative ? text.substr(1) : text);
    if (!ParseField(digits, 'a'))
        return false;
    const Cents magnitude = ParseLong(digits);
    cents = negative ? -magnitude : magnitude;
    return true;
}

std::string FormatMoney(std::string_view cents) {
    // Any text that ParseLong reads as zero returns "0.00" at once; otherwise the point goes
    // before the last two digits, so "12345" gives "123.45".
    if (ParseLong(cents) == 0)
        return "0.00";
    std::string text(cents);
    bool negative = !text.empty() && text[0] == '-';
    std::size_t magnitude = text.size() - (negative ? 1 : 0);
    if (magnitude < 2)
        text.insert(text.size() - magnitude, "0");
    text.insert(text.size() - 2, ".");
    return text;
}

std::string FormatMoney(Cents cents) {
    return FormatMoney(LongToText(cents));
}

std::string ExpandYear(std::string_view yy) {
    std::string two(yy);
    if (two.size() == 1)
        two.insert(0, "0");
    // Below 51 the year counts as 20xx, so "7" becomes "2007" and "51" becomes "1951".
    return (ParseInt(two) < 51 ? "20" : "19") + two;
}

std::int64_t ParseLongGeneral(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        int digit = text[i] - '0';
        // Tests whether value * 10 + digit would pass the maximum without computing it; on
        // overflow the result sticks at the maximum, negated when signed, and the remaining digits
        // are skipped.
        if (value > (limit - digit) / 10) {
            value = limit;
            while (i < text.size() && isDigit(text[i]))
                ++i;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::string LongToText(std::int64_t value) {
    return std::to_string(value);
}

Cents AddCents(Cents a, Cents b) {
    Cents sum;
    // Overflow needs both operands to have the same sign, so the sign of b tells which limit the
    // sum ran past.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<Cents>::max() : std::numeric_limits<Cents>::min();
    return sum;
}

Cents EntryEffect(const Entry& e) {
    Cents amount = AmountCents(e.amount.view());
    if (IsDebitType(e.type))
        return -amount;
    if (IsCreditType(e.type))
        return amount;
    return 0;
}

} // namespace corvane
