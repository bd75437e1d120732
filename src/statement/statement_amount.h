#pragma once

#include "model/money.h"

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

// The decimal mark that reads a file's amounts: the one that reads every amount exactly (the
// point when both do and no amount reads differently). ambiguous when both read every amount
// and at least one reads differently ("1,234" or "5.000" alone: example is such an amount);
// mark is then Auto.
struct DecimalMarkChoice {
    DecimalMark mark = DecimalMark::Auto;
    bool ambiguous = false;
    std::string example;
    // One mark reads every amount and the other does not: the data say which it is (a file
    // of whole amounts says nothing, and a bank's next file may have cents).
    bool decided = false;
};
DecimalMarkChoice DecideDecimalMark(const std::vector<std::string>& amounts);

} // namespace corvane
