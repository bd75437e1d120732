/*
 * Runs a four-function calculator with one memory and converts between its display texts and
 * numbers. press sends each button id to a small handler. The handlers share the text being typed,
 * the display, the first operand, the pending operation and two flags that decide when a digit
 * starts a new number. Every result passes through FormatCalcValue and is parsed back with
 * ParseCalcValue, so the next step goes on from the rounded number that is shown. Divide has its
 * own handler and differs from the other operations in how it takes its first operand.
 */
#include "tools/calculator_form.h"

#include "platform/host.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

// Shown instead of any value beyond a million either way; its letters make IsNumberText false, so
// it is never taken as an operand.
const char kTooBig[] = "Error, too big";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Texts the calculator itself writes as numbers: a sign, digits and a point.
bool IsNumberText(std::string_view text) {
    return text.find_first_not_of("-.0123456789") == std::string_view::npos;
}

} // namespace

std::string FormatCalcValue(long double x) {
    // NaN compares false both ways, so it is caught by name.
    if (std::isnan(x) || x > 1000000 || x < -1000000)
        return kTooBig;
    // Rounding works on the magnitude and the sign is added afterwards, so -12.345 rounds like
    // 12.345.
    const long double magnitude = std::fabs(x);
    long long whole = static_cast<long long>(magnitude);
    const long double fraction = magnitude - static_cast<long double>(whole);
    const long double hundredths = fraction * 100;
    int cents = static_cast<int>(hundredths);
    // Only the third decimal, truncated, decides the rounding: 0.0049 gives hundredths 0.49, cents
    // 0 and nextDigit 4, so "0.00".
    const int nextDigit = static_cast<int>((hundredths - static_cast<long double>(cents)) * 10);
    if (nextDigit > 4)
        ++cents;
    // The rounding can carry: 0.999 gives cents 99 and nextDigit 9, so cents becomes 100, which
    // turns into whole 1 and cents 0, giving "1.00".
    if (cents >= 100) {
        ++whole;
        cents -= 100;
    }
    std::string text = x < 0 ? "-" : "";
    text += std::to_string(whole);
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return text;
}

long double ParseCalcValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    std::string number;
    // A '+' is passed over but not copied, because from_chars takes no leading plus.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            number += '-';
        ++i;
    }
    bool digits = false, point = false, nonZero = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
            // nonZero counts only digits before the point, so after an out-of-range error it tells
            // a huge integer part (saturate to the maximum) from a long fraction that underflowed
            // (0).
            nonZero = nonZero || (c != '0' && !point);
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += c;
    }
    // A lone sign or point, an empty text or the error text all give 0.
    if (!digits)
        return 0;
    long double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too large for the type, or so small that it is 0.
        const long double limit = nonZero ? std::numeric_limits<long double>::max() : 0;
        return number[0] == '-' ? -limit : limit;
    }
    return error == std::errc() ? value : 0;
}

// The digit ids are not in digit order (kId1 is 401, kId4 is 402), so the table maps each digit to
// its id; anything outside 0-9 gives 0.
int CalculatorForm::DigitButton(int digit) {
    static constexpr int kDigits[] = {kId0, kId1, kId2, kId3, kId4, kId5, kId6, kId7, kId8, kId9};
    return digit >= 0 && digit <= 9 ? kDigits[digit] : 0;
}

int CalculatorForm::ButtonForKey(char key) {
    if (IsDigit(key))
        return DigitButton(key - '0');
    switch (key) {
    case '.':
        return kIdPoint;
    case '+':
        return kIdAdd;
    case '-':
        return kIdSubtract;
    case '*':
        return kIdMultiply;
    case '/':
        return kIdDivide;
    case '=':
    case '\r':
        return kIdEquals;
    case '\x1b':
        return kIdClear;
    default:
        return 0;
    }
}

bool CalculatorForm::press(int id) {
    for (int d = 0; d <= 9; ++d) {
        if (id == DigitButton(d)) {
            digit(static_cast<char>('0' + d));
            return false;
        }
    }
    switch (id) {
    case kIdPoint:
        point();
        break;
    case kIdSign:
        changeSign();
        break;
    case kIdAdd:
        operation(Add);
        break;
    case kIdSubtract:
        operation(Subtract);
        break;
    case kIdMultiply:
        operation(Multiply);
        break;
    case kIdDivide:
        divide();
        break;
    case kIdEquals:
        equals();
        break;
    case kIdClear:
        clear();
        break;
    case kIdMemIn:
        // The number stays the operand of what follows (emptying it would make "8, Mem in,
        // +, 2, =" give 2); only a digit typed next starts a new number.
        m_memory = ParseCalcValue(m_display);
        m_freshEntry = true;
        break;
    case kIdMemOut: {
        std::string text = FormatCalcValue(m_memory);
        // The error text is shown but is no number to go on with.
        m_entry = IsNumberText(text) ? text : std::string();
        m_display = text;
        m_freshEntry = true;
        break;
    }
    case kIdHelp:
        m_host.help(kHelpTopic);
        break;
    case kIdQuit:
        quit();
        return true;
    default:
        break;
    }
    return false;
}

void CalculatorForm::backspace() {
    // Only the number being typed is edited; a shown result or memory stays as it is.
    if (m_freshEntry || m_entry.empty() || m_display != m_entry)
        return;
    m_entry.pop_back();
    m_display = m_entry;
    // Typing goes on in the same number: a point typed next is appended, not a restart.
    m_newNumber = false;
}

// A digit after Equals or Clear begins a new calculation: the first operand and the pending
// operation are reset. A digit after Mem in or Mem out replaces the shown number. Digits beyond
// kMaxEntryLength are dropped.
void CalculatorForm::digit(char d) {
    m_newNumber = false;
    if (idle()) {
        m_first = 0;
        m_pending = Cleared;
    }
    if (m_freshEntry) {
        m_entry.clear();
        m_freshEntry = false;
    }
    if (m_entry.size() < kMaxEntryLength)
        m_entry += d;
    m_display = m_entry;
}

void CalculatorForm::readDisplay() {
    m_entry = IsNumberText(m_display) ? m_display : std::string();
}

// A point starts "0." when a new number is due (after an operation, Equals or Mem out) or nothing
// is typed; otherwise it is appended once, within the length bound.
void CalculatorForm::point() {
    readDisplay();
    if (m_newNumber || m_freshEntry)
        m_entry = "0.";
    else if (m_entry.empty())
        m_entry = "0.";
    else if (m_entry.find('.') == std::string::npos && m_entry.size() < kMaxEntryLength)
        m_entry += '.';
    m_display = m_entry;
    m_newNumber = true;
    m_freshEntry = false;
}

// The display is read first, so a shown result can be negated and becomes the entry: "5.00" turns
// into "-5.00". An empty or error display changes nothing.
void CalculatorForm::changeSign() {
    readDisplay();
    if (m_entry.empty())
        return;
    if (m_entry[0] == '-')
        m_entry.erase(0, 1);
    else
        m_entry = "-" + m_entry;
    m_display = m_entry;
}

// b is the first operand and a the current value. With no operation pending the current value is
// the result. A zero divisor shows a message and gives 0.
long double CalculatorForm::apply(long double b, long double a) {
    switch (m_pending) {
    case Add:
        return b + a;
    case Subtract:
        return b - a;
    case Multiply:
        return b * a;
    case Divide:
        if (a == 0) {
            m_host.messageBox("The divisor is zero, and division by zero is not possible", "Error");
            return 0;
        }
        return b / a;
    default:
        return a;
    }
}

// The first operand is parsed back from the display, so after 1 / 3 = the next step uses 0.33.
// After the error text it is 0.
void CalculatorForm::showResult(long double result) {
    m_freshEntry = false;
    m_display = FormatCalcValue(result);
    m_first = ParseCalcValue(m_display);
    m_entry.clear();
}

// An empty entry (an operator pressed twice, or one right after a result) leaves the display and
// m_first as they are, so "2 + 3 = +" goes on from 5.
void CalculatorForm::operation(Operation op) {
    m_newNumber = true;
    m_freshEntry = false;
    m_result = idle() ? current() : apply(m_first, current());
    m_pending = op;
    if (!m_entry.empty())
        showResult(m_result);
}

// From Cleared the typed number becomes the dividend directly. After Equals the shown result is
// kept as the dividend. With an empty entry nothing is computed.
void CalculatorForm::divide() {
    m_newNumber = true;
    m_freshEntry = false;
    if (m_pending == Cleared) {
        m_first = current();
        m_entry.clear();
    } else if (m_pending != AfterEquals && !m_entry.empty()) {
        m_result = apply(m_first, current());
        showResult(m_result);
    }
    m_pending = Divide;
}

// Equals with nothing pending only marks AfterEquals, so pressing it again repeats nothing. With
// an empty entry the current value is 0, so "5 + =" gives 5.00.
void CalculatorForm::equals() {
    m_newNumber = true;
    m_freshEntry = false;
    if (!idle()) {
        m_result = apply(m_first, current());
        showResult(m_result);
    }
    m_pending = AfterEquals;
}

// Clear empties the memory as well, unlike Quit, which leaves the display and the pending
// operation as they were.
void CalculatorForm::clear() {
    m_pending = Cleared;
    m_entry.clear();
    m_freshEntry = false;
    m_first = m_result = m_memory = 0;
    m_display.clear();
}

void CalculatorForm::quit() {
    m_memory = m_first = m_result = 0;
    m_entry.clear();
    m_freshEntry = false;
}

} // namespace corvane
