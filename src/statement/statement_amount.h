#pragma once

#include "model/money.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Which character separates the cents. Auto: the last of "." and "," when both appear; a mark
// that appears once, alone, is the decimal mark; a mark that appears several times groups
// thousands. (OFX amounts have no thousands separators, so Auto reads them exactly.)
enum class DecimalMark { Auto, Point, Comma };

// An amount as read: cents, or the short reason why the text cannot be read exactly.
struct AmountReading {
    Cents cents = 0;
    std::string error; // empty when read
    bool ok() const { return error.empty(); }
};

// Statement amount text to integer cents, never through floating point. Takes "-29", "-33.3",
// "-3.77000", "1,234.56", "1.234,56", "(12.50)", "+5", "12.50-", "12.50 CR" / "DR", a leading
// or trailing currency sign or code ("$", "€" in UTF-8, 1252 or Latin-9, "£", "EUR", "R$"),
// and blanks (also no-break spaces) or apostrophes between groups of thousands. More than two
// decimal places only when the extra digits are zeros. At most kMaxAmountWholeDigits digits
// before the decimal mark. The text may be UTF-8 or 8-bit.
AmountReading ReadStatementAmount(std::string_view text, DecimalMark mark);

// The decimal mark that reads a file's amounts, decided from all of them and never guessed:
// the one that reads every amount exactly when the other does not ("1,234.56", "12,50"); the
// point when both read every amount alike (whole amounts). ambiguous when an amount reads
// both ways with different values ("1,500" alone: 1500.00 or 1.50) and nothing else in the
// file tells: the user must choose (example is such an amount, exampleIndex its place in
// amounts); mark is then Auto.
struct DecimalMarkChoice {
    DecimalMark mark = DecimalMark::Auto;
    bool ambiguous = false;
    std::string example;
    std::size_t exampleIndex = 0;
    // One mark reads every amount and the other does not: the data say which it is (a file
    // of whole amounts says nothing, and a bank's next file may have cents).
    bool decided = false;
};
DecimalMarkChoice DecideDecimalMark(const std::vector<std::string>& amounts);

// An amount of a file that reads both ways, for the question: the file's line, what the line
// shows (a QIF's "T-1,500", a CSV's field) and the amount's own text.
struct DecimalMarkExample {
    int line = 0;
    std::string shown;
    std::string amount;
};
// "Line 4 of the file has the amount "T-1,500": is that -1,500.00 (a point is the decimal
// mark, commas group thousands) or -1.50 (a comma is the decimal mark)?"
std::string DecimalMarkQuestion(const DecimalMarkExample& example);

// "." or "point", "," or "comma" (the command line's --decimal-mark) to a mark; false for
// anything else.
bool DecimalMarkFromOption(std::string_view text, DecimalMark& mark);

} // namespace corvane
