/*
 * Reads an amount from statement text into signed cents, or gives the reason it cannot. The text
 * is decoded to characters, and signs, currency and credit/debit words are stripped from both ends
 * and counted. What is left must be digits and separators; the decimal mark is picked, the whole
 * part's grouping is checked, and at most two significant decimal places are allowed.
 * DecideDecimalMark reads a file's amounts both ways to settle the mark, DecimalMarkQuestion words
 * the question when it cannot, and DecimalMarkFromOption reads the mark from an option.
 */
#include "statement/statement_amount.h"

#include "statement/statement_text.h"

#include <algorithm>
#include <cstddef>

namespace corvane {

namespace {

// No real amount text comes near this; a longer one is refused before it is looked at.
constexpr std::size_t kAmountTextLimit = 80;

// Space, tab and the no-break, narrow and thin spaces used to group digits, as in "1 234,50";
// inside a number they count as group separators.
bool isBlank(char32_t u) {
    return u == ' ' || u == '\t' || u == 0xA0 || u == 0x202F || u == 0x2007 || u == 0x2009 ||
           u == 0x200A || u == 0x2002 || u == 0x2003 || u == 0x2005 || u == 0x2006;
}

// Also a group separator, as in "1'234.50".
bool isApostrophe(char32_t u) {
    return u == '\'' || u == 0x2019 || u == 0x02BC;
}

bool isCurrencySign(char32_t u) {
    return u == '$' || u == 0x20AC || u == 0xA3 || u == 0xA5 || u == 0xA4 || u == 0x20B9 ||
           u == 0x20A3 || u == 0x20BD || u == 0x20A9 || u == 0x20BA || u == 0x20AA || u == 0x20A4 ||
           u == 0x20B1 || u == 0x20AB;
}

// ASCII letters plus "ł", so that "zł" is taken as one word.
bool isLetter(char32_t u) {
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == 0x142 /* zł */;
}

bool isDigit(char32_t u) {
    return u >= '0' && u <= '9';
}

enum class Sign { None, Minus, Plus };

// Signs found at the two ends; they are only judged after both ends are stripped.
struct Signs {
    int minus = 0;
    int plus = 0;
    int open = 0;
    int close = 0;
};

// A run of letters beside the number: a currency code ("EUR", "USD", "R" of R$, "kr", "Fr",
// "zł") or the credit/debit mark of some statements ("CR", "DR").
bool takeWord(const std::u32string& word, Signs& signs) {
    // A non-ASCII letter becomes '*', so "zł" compares as "z*"; "CR" and "Dr" compare as "cr" and
    // "dr".
    std::string lower;
    for (char32_t u : word)
        lower += u < 0x80 ? static_cast<char>(u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u) : '*';
    if (lower == "cr") {
        ++signs.plus;
        return true;
    }
    if (lower == "dr") {
        ++signs.minus;
        return true;
    }
    if (lower == "kr" || lower == "fr" || lower == "z*")
        return true;
    // Currency codes and the letters before "$" (US$, R$, C$, A$, NZ$, HK$) are capitals.
    return word.size() <= 3 &&
           std::all_of(word.begin(), word.end(), [](char32_t u) { return u >= 'A' && u <= 'Z'; });
}

// Takes signs, currency and blanks off one end of chars. Returns false on something that is
// neither (the caller then finds a character that is not part of a number).
bool stripEnd(std::u32string& chars, bool front, Signs& signs) {
    // Peels one character or one word at a time. For "-$1,234.50 CR", the front gives a minus and
    // drops "$"; the back takes "CR" as a plus and drops the blank, and the amount later fails as
    // "two signs".
    while (!chars.empty()) {
        const char32_t u = front ? chars.front() : chars.back();
        auto drop = [&](std::size_t n) {
            if (front)
                chars.erase(0, n);
            else
                chars.resize(chars.size() - n);
        };
        if (isBlank(u) || isCurrencySign(u)) {
            drop(1);
        } else if (u == '-' || u == 0x2212) {
            ++signs.minus;
            drop(1);
        } else if (u == '+') {
            ++signs.plus;
            drop(1);
        } else if (front && u == '(') {
            ++signs.open;
            drop(1);
        } else if (!front && u == ')') {
            ++signs.close;
            drop(1);
        } else if (isLetter(u)) {
            // Counts the run of letters from the end being stripped, so the whole word is judged
            // at once.
            std::size_t n = 0;
            while (n < chars.size() && isLetter(front ? chars[n] : chars[chars.size() - 1 - n]))
                ++n;
            std::u32string word = front ? chars.substr(0, n) : chars.substr(chars.size() - n);
            if (!takeWord(word, signs))
                return false;
            drop(n);
        } else {
            return true;
        }
    }
    return true;
}

} // namespace

AmountReading ReadStatementAmount(std::string_view text, DecimalMark mark) {
    AmountReading result;
    auto fail = [&](const char* reason) {
        result.cents = 0;
        result.error = reason;
        return result;
    };
    // Checked before any decoding is done.
    if (text.size() > kAmountTextLimit)
        return fail("not a number");
    std::u32string chars;
    // NextTextChar moves pos past each character it returns.
    for (std::size_t pos = 0; pos < text.size();)
        chars += NextTextChar(text, pos);

    Signs signs;
    if (!stripEnd(chars, true, signs) || !stripEnd(chars, false, signs))
        return fail("not a number");
    // "no amount" only for text of nothing but spaces and tabs: "" gives "no amount", while "-"
    // and "$" give "no digits".
    if (chars.empty()) {
        const bool blank = signs.minus + signs.plus + signs.open + signs.close == 0;
        return fail(blank && text.find_first_not_of(" \t") == std::string_view::npos ? "no amount"
                                                                                     : "no digits");
    }
    // A letter or sign between digits, as in "12a3", fails here.
    for (char32_t u : chars)
        if (!isDigit(u) && u != '.' && u != ',' && !isBlank(u) && !isApostrophe(u))
            return fail("not a number");
    if (signs.open != signs.close || signs.open > 1)
        return fail("unmatched parenthesis");
    // A parenthesis pair counts as a minus, so "(12.00)" is negative and "-(5)" has two signs.
    const int negatives = signs.minus + signs.open;
    if (negatives > 1 || signs.plus > 1 || (negatives > 0 && signs.plus > 0))
        return fail("two signs");

    const auto points = std::count(chars.begin(), chars.end(), U'.');
    const auto commas = std::count(chars.begin(), chars.end(), U',');
    char32_t decimal = 0;
    switch (mark) {
    case DecimalMark::Point:
        decimal = '.';
        break;
    case DecimalMark::Comma:
        decimal = ',';
        break;
    case DecimalMark::Auto:
        // With both marks present, the last one is the decimal mark: "1.234,56" reads with a
        // comma. A single point or comma is the decimal mark. Several of one kind and none of the
        // other, as in "1,234,567", leaves none, and all of them group digits.
        if (points > 0 && commas > 0)
            decimal = chars.find_last_of(U".,") == chars.rfind(U'.') ? '.' : ',';
        else if (points == 1)
            decimal = '.';
        else if (commas == 1)
            decimal = ',';
        break;
    }
    const auto decimals = decimal == 0 ? 0 : std::count(chars.begin(), chars.end(), decimal);
    // "1,2,3.4,5" fails here with Auto; "1.2.3" fails with Point.
    if (decimals > 1)
        return fail(mark == DecimalMark::Auto ? "misplaced thousands separator"
                                              : "more than one decimal mark");
    const std::size_t at = decimals == 1 ? chars.find(decimal) : chars.size();
    const std::u32string whole = chars.substr(0, at);
    const std::u32string fraction = at < chars.size() ? chars.substr(at + 1) : std::u32string();

    // The whole part: digits, in groups of three after the first when grouped (groups of two
    // before the last group are the Indian grouping).
    std::string digits;
    // Digits are counted between separators, and every non-digit opens a new group: "12,34,567"
    // gives {2,2,3} and "1,2345" gives {1,4}.
    std::vector<std::size_t> groups{0};
    for (char32_t u : whole) {
        if (isDigit(u)) {
            digits += static_cast<char>(u);
            ++groups.back();
        } else {
            groups.push_back(0);
        }
    }
    if (groups.size() > 1) {
        // The first group has one to three digits, the last exactly three, and the ones between
        // two or three; two separators side by side make an empty group and fail.
        bool good = groups.front() >= 1 && groups.front() <= 3 && groups.back() == 3;
        for (std::size_t i = 1; i + 1 < groups.size(); ++i)
            good = good && (groups[i] == 2 || groups[i] == 3);
        if (!good) {
            // The usual cause: the other decimal mark than the one set.
            const bool shortTail = groups.back() >= 1 && groups.back() <= 2 && fraction.empty();
            if (shortTail && mark == DecimalMark::Point && commas > 0)
                return fail("decimal comma where a point is expected");
            if (shortTail && mark == DecimalMark::Comma && points > 0)
                return fail("decimal point where a comma is expected");
            return fail("misplaced thousands separator");
        }
    }
    // With Point, "1.234,5" has the fraction "234,5" and fails here.
    for (char32_t u : fraction)
        if (!isDigit(u))
            return fail("a separator after the decimal mark");
    // Text such as "." alone has neither a whole part nor a fraction.
    if (digits.empty() && fraction.empty())
        return fail("no digits");
    // Places after the second must be zeros: "1.500" reads as 150 cents, while "1.005" fails.
    for (std::size_t i = 2; i < fraction.size(); ++i)
        if (fraction[i] != '0')
            return fail("more than two decimal places");

    // Leading zeros are dropped before the length check, so "0001" counts as one digit and all
    // zeros give 0.
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    digits = firstNonZero == std::string::npos ? "" : digits.substr(firstNonZero);
    if (digits.size() > static_cast<std::size_t>(kMaxAmountWholeDigits))
        return fail("too large");
    Cents cents = 0;
    for (char c : digits)
        cents = cents * 10 + (c - '0');
    // With Point, "1,234.5" gives 1234, then 123400, then 123450 after the 5 tenths.
    cents *= 100;
    if (!fraction.empty())
        cents += static_cast<Cents>(fraction[0] - '0') * 10;
    if (fraction.size() > 1)
        cents += static_cast<Cents>(fraction[1] - '0');
    result.cents = negatives > 0 ? -cents : cents;
    return result;
}

DecimalMarkChoice DecideDecimalMark(const std::vector<std::string>& amounts) {
    std::size_t readable = 0, byPoint = 0, byComma = 0;
    DecimalMarkChoice choice;
    bool differs = false;
    // Amounts that neither mark reads are left out. The first amount that both marks read, but to
    // different cents, becomes the example: with a comma as the mark, "1,200" is 120 cents, and
    // with a point it is 120000.
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const AmountReading point = ReadStatementAmount(amounts[i], DecimalMark::Point);
        const AmountReading comma = ReadStatementAmount(amounts[i], DecimalMark::Comma);
        if (!point.ok() && !comma.ok())
            continue;
        ++readable;
        byPoint += point.ok();
        byComma += comma.ok();
        if (point.ok() && comma.ok() && point.cents != comma.cents && !differs) {
            differs = true;
            choice.example = amounts[i];
            choice.exampleIndex = i;
        }
    }
    // When every amount reads both ways, Point is taken unless one of them reads differently; then
    // the mark stays Auto.
    if (byPoint == readable && byComma == readable) {
        if (!differs)
            choice.mark = DecimalMark::Point;
    } else if (byPoint == readable || byComma == readable) {
        // An amount that only one mark reads decides for the whole file.
        choice.mark = byPoint == readable ? DecimalMark::Point : DecimalMark::Comma;
        choice.decided = true;
    } else if (!differs) {
        // Amounts of both kinds, none read differently by the two: each mark only fails
        // where the other reads, so no amount is misread.
        if (byPoint > byComma)
            choice.mark = DecimalMark::Point;
        else if (byComma > byPoint)
            choice.mark = DecimalMark::Comma;
    }
    // Only an undecided mark together with an amount that reads two ways asks the user; otherwise
    // the example text is cleared.
    choice.ambiguous = choice.mark == DecimalMark::Auto && differs;
    if (!choice.ambiguous)
        choice.example.clear();
    return choice;
}

std::string DecimalMarkQuestion(const DecimalMarkExample& example) {
    const AmountReading point = ReadStatementAmount(example.amount, DecimalMark::Point);
    const AmountReading comma = ReadStatementAmount(example.amount, DecimalMark::Comma);
    // The line is only named when it is known, that is, above 0.
    const std::string where = example.line > 0
                                  ? "Line " + std::to_string(example.line) + " of the file has"
                                  : "The file has";
    const std::string shown = where + " the amount \"" + StatementText(example.shown) + "\"";
    // When only one reading works, there are no two values to show, so the question is asked
    // plainly.
    if (!point.ok() || !comma.ok())
        return shown + ": is its decimal mark a point or a comma?";
    return shown + ": is that " + FormatMoney(point.cents) +
           " (a point is the decimal mark, commas group thousands) or " + FormatMoney(comma.cents) +
           " (a comma is the decimal mark)?";
}

bool DecimalMarkFromOption(std::string_view text, DecimalMark& mark) {
    // Only ".", "point", "," and "comma", compared exactly; on false, mark is left as it was.
    if (text == "." || text == "point") {
        mark = DecimalMark::Point;
        return true;
    }
    if (text == "," || text == "comma") {
        mark = DecimalMark::Comma;
        return true;
    }
    return false;
}

} // namespace corvane
