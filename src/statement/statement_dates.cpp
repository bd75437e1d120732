/*
 * Reads statement date texts into Dates under a day, month and year order, and works out which
 * orders a whole file's dates allow. parse splits a text into three parts (or one eight-digit
 * part) and checks that only a time follows. readOrderFree then handles month-name and YYYYMMDD
 * dates, which fit every order, and readNumeric tries one numeric order. DateOrdersOf,
 * ReadStatementDate and FitDateOrders all run this parse, order-free, numeric sequence.
 * FitDateOrders keeps the orders that read the most dates and picks a date those orders read
 * differently, which DateOrderQuestion turns into a question for the user.
 */
#include "statement/statement_dates.h"

#include "model/dates.h"
#include "statement/statement_text.h"

#include <array>
#include <cstddef>

namespace corvane {

namespace {

// parse rejects longer texts before scanning, so no part loop runs over unbounded input.
constexpr std::size_t kDateTextLimit = 64;

// Indexed by month minus one, so FormatStatementDate checks the month range before using it.
const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};

// Month names of the languages banks export in, without accents (they are folded away
// before comparing); a word is a month when it begins the names of one month only.
struct MonthNames {
    int month;
    // Months with fewer than twelve names leave the remaining entries null, and monthOfWord stops
    // at the first null.
    std::array<const char*, 12> names;
};
const MonthNames kMonthNames[] = {
    {1, {"january", "janvier", "januar", "enero", "januari", "janeiro", "gennaio"}},
    {2, {"february", "fevrier", "februar", "febrero", "februari", "fevereiro", "febbraio"}},
    {3, {"march", "mars", "marz", "maerz", "mrz", "marzo", "maart", "mrt", "marco"}},
    {4, {"april", "avril", "abril", "aprile"}},
    {5, {"may", "mai", "mayo", "mei", "maio", "maggio"}},
    {6, {"june", "juin", "juni", "junio", "junho", "giugno"}},
    {7, {"july", "juillet", "juli", "julio", "julho", "luglio"}},
    {8, {"august", "aout", "agosto", "augustus"}},
    {9, {"september", "septembre", "septiembre", "setembro", "settembre"}},
    {10, {"october", "octobre", "oktober", "octubre", "outubro", "ottobre"}},
    {11, {"november", "novembre", "noviembre", "novembro"}},
    {12, {"december", "decembre", "dezember", "diciembre", "dezembro", "dicembre"}},
};

// A letter in small ASCII letters, accents dropped; 0 for anything else.
char foldLetter(char32_t u) {
    // Plain ASCII letters fold to small letters; code points above 0xFF always give 0.
    if (u >= 'a' && u <= 'z')
        return static_cast<char>(u);
    if (u >= 'A' && u <= 'Z')
        return static_cast<char>(u - 'A' + 'a');
    // Latin-1 letters except the multiplication and division signs use the table through their low
    // five bits, so small accented letters (0xE0-0xFE) share the entries of their capitals. 0xFF
    // is handled apart because its index lands on the entry for 0xDF.
    if (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7) {
        static const char kFold[] = "aaaaaaaceeeeiiiidnooooo_ouuuuyts"; // 0xC0-0xDF
        const char c = kFold[(u - 0xC0) & 0x1F];
        return u == 0xFF ? 'y' : c;
    }
    return 0;
}

bool isLetter(char32_t u) {
    return foldLetter(u) != 0;
}

// A word of fewer than three letters is never a month. A longer word matches any name it begins,
// so "janv" gives 1 and "mars" gives 3. A word that begins the names of two different months gives
// 0.
int monthOfWord(const std::string& word) {
    if (word.size() < 3)
        return 0;
    int found = 0;
    for (const MonthNames& m : kMonthNames) {
        for (const char* name : m.names) {
            if (!name)
                break;
            // substr cuts the name to the word's length, so a word longer than the name never
            // matches.
            if (std::string_view(name).substr(0, word.size()) == word) {
                if (found != 0 && found != m.month)
                    return 0;
                found = m.month;
            }
        }
    }
    return found;
}

bool isSeparator(char32_t u) {
    return u == ' ' || u == '\t' || u == 0xA0 || u == '/' || u == '-' || u == '.' || u == ',' ||
           u == '\'' || u == 0x2019;
}

// apostropheBefore records an apostrophe among the separators just before this part. yearOf reads
// it as 2000 and later, and YearFirst refuses it on the day.
struct Part {
    bool word = false;
    std::string text; // digits, or the word folded
    bool apostropheBefore = false;
};

// A date text split into its parts (three, or one for YYYYMMDD), with what follows checked to
// be nothing or a time.
struct Parsed {
    bool ok = false;
    std::vector<Part> parts;
};

// Accepts only blanks, or an optional 'T' followed by one or two digits and a colon, such as "
// 14:30" or "T9:05".
bool isTime(std::string_view rest) {
    std::size_t pos = 0;
    while (pos < rest.size() && (rest[pos] == ' ' || rest[pos] == '\t'))
        ++pos;
    if (pos == rest.size())
        return true;
    if (rest[pos] == 'T' || rest[pos] == 't')
        ++pos;
    std::size_t digits = 0;
    // Counting stops at three digits, so a third digit makes the test fail, as in " 2024".
    while (pos < rest.size() && rest[pos] >= '0' && rest[pos] <= '9' && digits < 3) {
        ++pos;
        ++digits;
    }
    return digits >= 1 && digits <= 2 && pos < rest.size() && rest[pos] == ':';
}

// Example: "Mon 04.03.24 10:15" skips "mon" (not a month), takes 04, 03 and 24, then accepts "
// 10:15" as a time, giving ok with three parts.
Parsed parse(std::string_view text) {
    Parsed parsed;
    if (text.size() > kDateTextLimit)
        return parsed;
    std::size_t pos = 0;
    bool apostrophe = false;
    bool skippedWord = false;
    while (pos < text.size()) {
        std::size_t at = pos;
        const char32_t u = NextTextChar(text, at);
        if (isSeparator(u)) {
            apostrophe = apostrophe || u == '\'' || u == 0x2019;
            pos = at;
            continue;
        }
        // After three parts, or after a lone eight-digit part, the date is complete.
        const bool needed = parsed.parts.size() < 3 &&
                            !(parsed.parts.size() == 1 && parsed.parts[0].text.size() == 8);
        if (!needed) {
            // Once the date is whole, only a time may follow.
            if (!isTime(text.substr(pos)))
                return parsed;
            break;
        }
        Part part;
        part.apostropheBefore = apostrophe;
        apostrophe = false;
        if (u >= '0' && u <= '9') {
            // Digits are read as bytes. A run of more than eight digits fails the whole text.
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
                part.text += text[pos++];
            if (part.text.size() > 8)
                return parsed;
        } else if (isLetter(u)) {
            while (pos < text.size()) {
                std::size_t next = pos;
                const char32_t c = NextTextChar(text, next);
                if (!isLetter(c))
                    break;
                // Only the first 16 letters are kept, but the rest of the word is still consumed.
                if (part.text.size() < 16)
                    part.text += foldLetter(c);
                pos = next;
            }
            part.word = true;
            // A weekday (or any word) before the date is passed over once.
            if (parsed.parts.empty() && !skippedWord && monthOfWord(part.text) == 0) {
                skippedWord = true;
                continue;
            }
        } else {
            // Any other character before the date is complete leaves ok false.
            return parsed;
        }
        parsed.parts.push_back(part);
    }
    const std::size_t n = parsed.parts.size();
    // A lone part counts only when it is numeric with eight digits, so "2024" alone is not a date.
    parsed.ok = n == 3 || (n == 1 && !parsed.parts[0].word && parsed.parts[0].text.size() == 8);
    return parsed;
}

// Parts have at most eight digits, so the value stays below 10^8 and fits an int.
int number(const std::string& digits) {
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// A year part: four digits as written, one or two through the window (or 2000 and later
// after an apostrophe); -1 for any other length.
int yearOf(const Part& part) {
    if (part.word)
        return -1;
    const std::size_t n = part.text.size();
    if (n == 4)
        return number(part.text);
    // Examples: "98" gives 1998, "24" gives 2024, and "'98" gives 2098.
    if (n == 1 || n == 2) {
        const int yy = number(part.text);
        if (part.apostropheBefore)
            return 2000 + yy;
        return yy < 51 ? 2000 + yy : 1900 + yy;
    }
    return -1;
}

bool smallNumber(const Part& part) {
    return !part.word && !part.text.empty() && part.text.size() <= 2;
}

// date is left untouched when the date is not real.
bool makeDate(int year, int month, int day, Date& date) {
    if (!IsRealDate(year, month, day))
        return false;
    date = Date{year, month, day};
    return true;
}

// A date that does not depend on the order (month name, YYYYMMDD): true when it is one.
bool readOrderFree(const Parsed& p, bool& real, Date& date) {
    // parse's ok guarantees a single part has eight digits: "20240304" gives 4 March 2024.
    if (p.parts.size() == 1) {
        const std::string& t = p.parts[0].text;
        real =
            makeDate(number(t.substr(0, 4)), number(t.substr(4, 2)), number(t.substr(6, 2)), date);
        return true;
    }
    int wordAt = -1;
    for (int i = 0; i < 3; ++i) {
        if (p.parts[static_cast<std::size_t>(i)].word) {
            if (wordAt >= 0) {
                real = false;
                return true;
            }
            wordAt = i;
        }
    }
    if (wordAt < 0)
        return false;
    real = false;
    const int month = monthOfWord(p.parts[static_cast<std::size_t>(wordAt)].text);
    if (month == 0)
        return true;
    const Part* a = nullptr;
    const Part* b = nullptr;
    for (int i = 0; i < 3; ++i)
        if (i != wordAt)
            (a ? b : a) = &p.parts[static_cast<std::size_t>(i)];
    const Part* dayPart = nullptr;
    const Part* yearPart = nullptr;
    // A four-digit part is the year: "4 Mar 2024" takes the second branch, with day 4 and year
    // 2024.
    if (a->text.size() == 4 && smallNumber(*b)) {
        yearPart = a;
        dayPart = b;
    } else if (b->text.size() == 4 && smallNumber(*a)) {
        dayPart = a;
        yearPart = b;
    } else if (smallNumber(*a) && smallNumber(*b) && wordAt < 2) {
        dayPart = a; // "Mar 4 24", "4 Mar 24": the day comes before the year
        yearPart = b;
    } else {
        return true;
    }
    real = makeDate(yearOf(*yearPart), month, number(dayPart->text), date);
    return true;
}

// Example "03/04/24": MonthFirst gives 4 March 2024, DayFirst gives 3 April 2024, and YearFirst
// fails because the first part has two digits.
bool readNumeric(const Parsed& p, DateOrder order, Date& date) {
    const Part& a = p.parts[0];
    const Part& b = p.parts[1];
    const Part& c = p.parts[2];
    switch (order) {
    case DateOrder::MonthFirst:
        return smallNumber(a) && smallNumber(b) &&
               makeDate(yearOf(c), number(a.text), number(b.text), date);
    case DateOrder::DayFirst:
        return smallNumber(a) && smallNumber(b) &&
               makeDate(yearOf(c), number(b.text), number(a.text), date);
    case DateOrder::YearFirst:
        return a.text.size() == 4 && !c.apostropheBefore && smallNumber(b) && smallNumber(c) &&
               makeDate(number(a.text), number(b.text), number(c.text), date);
    case DateOrder::Unknown:
        break;
    }
    return false;
}

// Both the trying order and the preference order: DateOrderFit::order returns the first of these
// that is present.
constexpr DateOrder kOrders[] = {DateOrder::MonthFirst, DateOrder::DayFirst, DateOrder::YearFirst};

} // namespace

bool IsRealDate(int year, int month, int day) {
    return year >= kFirstStatementYear && year <= kLastStatementYear && month >= 1 && month <= 12 &&
           day >= 1 && day <= DaysInMonth(month, year);
}

// Leading blanks are skipped and at most eight digits are counted. "20240304120000[-5:EST]" gives
// 4 March 2024, and the rest is ignored.
bool ReadOfxDate(std::string_view text, Date& date, std::string& error) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < text.size() && digits < 8 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (text.empty()) {
        error = "no date";
        return false;
    }
    if (digits < 8) {
        error = "date with fewer than 8 digits";
        return false;
    }
    const std::string t(text.substr(0, 8));
    if (!makeDate(number(t.substr(0, 4)), number(t.substr(4, 2)), number(t.substr(6, 2)), date)) {
        error = "no such date";
        return false;
    }
    return true;
}

// An order-free date gives every order or none; a numeric date gives one bit per order that reads
// it as a real date.
DateOrderSet DateOrdersOf(std::string_view text) {
    const Parsed p = parse(text);
    if (!p.ok)
        return 0;
    bool real = false;
    Date date;
    if (readOrderFree(p, real, date))
        return real ? kEveryDateOrder : 0;
    DateOrderSet set = 0;
    for (DateOrder order : kOrders)
        if (readNumeric(p, order, date))
            set |= DateOrderBit(order);
    return set;
}

// Blank-only text gives "no date". With Unknown, "13/04/24" reads only day first as 13 April 2024,
// while "03/04/24" fails with "day or month first?".
bool ReadStatementDate(std::string_view text, DateOrder order, Date& date, std::string& error) {
    const Parsed p = parse(text);
    if (!p.ok) {
        error = text.find_first_not_of(" \t") == std::string_view::npos ? "no date" : "not a date";
        return false;
    }
    bool real = false;
    if (readOrderFree(p, real, date)) {
        if (!real)
            error = "no such date";
        return real;
    }
    if (order != DateOrder::Unknown) {
        if (readNumeric(p, order, date))
            return true;
        error = "no such date";
        return false;
    }
    bool found = false;
    Date first;
    for (DateOrder each : kOrders) {
        Date d;
        if (!readNumeric(p, each, d))
            continue;
        // Orders that agree on the same date are no conflict; "1/1/24" reads alike month first and
        // day first.
        if (found && d != first) {
            error = "day or month first?";
            return false;
        }
        found = true;
        first = d;
    }
    if (!found) {
        error = "no such date";
        return false;
    }
    date = first;
    return true;
}

// An example means the user must choose. Otherwise MonthFirst wins when several orders read every
// date alike, and an empty set gives Unknown.
DateOrder DateOrderFit::order() const {
    if (!example.empty())
        return DateOrder::Unknown;
    for (DateOrder each : kOrders)
        if (orders & DateOrderBit(each))
            return each;
    return DateOrder::Unknown;
}

DateOrderFit FitDateOrders(const std::vector<std::string>& dates) {
    std::size_t readable = 0;
    // Indexed by the enum's value 1-3; entry 0, for Unknown, stays unused.
    std::array<std::size_t, 4> fits{};
    std::vector<DateOrderSet> sets;
    sets.reserve(dates.size());
    for (const std::string& text : dates) {
        const DateOrderSet set = DateOrdersOf(text);
        sets.push_back(set);
        if (set == 0)
            continue;
        ++readable;
        for (DateOrder each : kOrders)
            if (set & DateOrderBit(each))
                ++fits[static_cast<std::size_t>(each)];
    }
    DateOrderFit fit;
    // With no readable date, orders stays 0 and order() gives Unknown.
    if (readable == 0)
        return fit;
    std::size_t best = 0;
    for (DateOrder each : kOrders)
        best = std::max(best, fits[static_cast<std::size_t>(each)]);
    // Ties are all kept. For "03/04/24" and "13/04/24", MonthFirst fits 1 and DayFirst fits 2, so
    // only DayFirst remains.
    for (DateOrder each : kOrders)
        if (fits[static_cast<std::size_t>(each)] == best)
            fit.orders |= DateOrderBit(each);
    // Is there a date that two of the chosen orders read differently?
    for (std::size_t i = 0; i < dates.size() && fit.example.empty(); ++i) {
        const DateOrderSet both = sets[i] & fit.orders;
        // both & (both - 1) clears the lowest bit and is zero when at most one bit is set.
        if ((both & (both - 1)) == 0)
            continue; // one order or none: nothing to tell apart
        bool found = false;
        Date first;
        std::string error;
        for (DateOrder each : kOrders) {
            Date d;
            if (!(both & DateOrderBit(each)) || !ReadStatementDate(dates[i], each, d, error))
                continue;
            if (found && d != first) {
                fit.example = StatementText(dates[i]);
                break;
            }
            found = true;
            first = d;
        }
    }
    // Orders that each read only some of the dates leave the choice to the user too.
    const bool several = (fit.orders & (fit.orders - 1)) != 0;
    if (fit.example.empty() && several && best < readable) {
        for (std::size_t i = 0; i < dates.size() && fit.example.empty(); ++i)
            if (sets[i] != 0)
                fit.example = StatementText(dates[i]);
    }
    return fit;
}

namespace {

std::string ordinal(int n) {
    const char* suffix = "th";
    // Numbers ending in 11-13 take "th": 11th, 12th, 13th, and 112th, but 21st and 22nd.
    if (n % 100 < 11 || n % 100 > 13) {
        if (n % 10 == 1)
            suffix = "st";
        else if (n % 10 == 2)
            suffix = "nd";
        else if (n % 10 == 3)
            suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

} // namespace

// When either order cannot read the example, a general question is asked instead. The error texts
// are ignored here.
std::string DateOrderQuestion(std::string_view example) {
    Date monthFirst, dayFirst;
    std::string error;
    const bool m = ReadStatementDate(example, DateOrder::MonthFirst, monthFirst, error);
    const bool d = ReadStatementDate(example, DateOrder::DayFirst, dayFirst, error);
    const std::string shown = StatementText(example);
    if (!m || !d)
        return "Are the dates of this file written month first (like " + shown + ") or day first?";
    return "Is " + shown + " the " + ordinal(monthFirst.day) + " of " +
           kMonthLong[monthFirst.month - 1] + " (month first) or the " + ordinal(dayFirst.day) +
           " of " + kMonthLong[dayFirst.month - 1] + " (day first)?";
}

// Only the month is checked, because it indexes kMonthShort. {2024, 3, 4} gives "Mar 4, 2024".
std::string FormatStatementDate(const Date& date) {
    if (date.month < 1 || date.month > 12)
        return std::string();
    return std::string(kMonthShort[date.month - 1]) + " " + std::to_string(date.day) + ", " +
           std::to_string(date.year);
}

// Unknown, meaning the order is taken from the dates, shares the final return.
const char* DateOrderName(DateOrder order) {
    switch (order) {
    case DateOrder::MonthFirst:
        return "month first";
    case DateOrder::DayFirst:
        return "day first";
    case DateOrder::YearFirst:
        return "year first";
    case DateOrder::Unknown:
        break;
    }
    return "from the dates";
}

} // namespace corvane
