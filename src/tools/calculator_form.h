#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

class Host;

// The display text of a value: "Error, too big" beyond a million either way, else the value
// with two decimals, the third rounding the second (12.345 gives 12.35, -0.999 gives -1.00).
std::string FormatCalcValue(long double x);

// The value of a display or entry text, read as a decimal number: leading blanks, a sign,
// digits and one point; reading stops at anything else, and a text without digits is 0.
// Exponents, "inf" and "nan" are not numbers here, and a value beyond the range saturates.
long double ParseCalcValue(std::string_view text);

// "CalcDialog": a four-function calculator for money sums with one memory.
class CalculatorForm {
public:
    static constexpr int kIdQuit = 2;
    static constexpr int kId0 = 400;
    static constexpr int kId1 = 401;
    static constexpr int kId4 = 402;
    static constexpr int kId7 = 403;
    static constexpr int kIdSign = 404;
    static constexpr int kId2 = 405;
    static constexpr int kId5 = 406;
    static constexpr int kId8 = 407;
    static constexpr int kId9 = 408;
    static constexpr int kId6 = 409;
    static constexpr int kId3 = 410;
    static constexpr int kIdDisplay = 411;
    static constexpr int kIdMemIn = 412;
    static constexpr int kIdMemOut = 413;
    static constexpr int kIdHelp = 414;
    static constexpr int kIdEquals = 415;
    static constexpr int kIdAdd = 416;
    static constexpr int kIdSubtract = 417;
    static constexpr int kIdMultiply = 418;
    static constexpr int kIdDivide = 419;
    static constexpr int kIdClear = 420;
    static constexpr int kIdPoint = 421;
    static constexpr int kHelpTopic = 600;

    // The pending operation.
    enum Operation {
        Add = 10,
        Subtract = 11,
        Multiply = 12,
        Divide = 13,
        AfterEquals = 14,
        Cleared = 16
    };

    // A typed number keeps at most this many characters: more digits could only ever show
    // "Error, too big", and a bound keeps every value far inside the floating range.
    static constexpr std::size_t kMaxEntryLength = 24;

    explicit CalculatorForm(Host& host) : m_host(host) {}

    // The button with this control id is pressed. True when the dialog ends (Quit).
    bool press(int id);
    // Backspace: the last typed character of the number being typed goes.
    void backspace();

    // The button a typed key stands for, 0 for none: digits, ".", "+", "-", "*", "/", "=" and
    // '\r' (Enter) for "=", '\x1b' (Escape) for Clear.
    static int ButtonForKey(char key);
    // The button of a digit 0-9.
    static int DigitButton(int digit);

    const std::string& display() const { return m_display; }
    const std::string& entryText() const { return m_entry; }
    long double firstOperand() const { return m_first; }
    long double memory() const { return m_memory; }
    Operation pending() const { return m_pending; }
    bool newNumber() const { return m_newNumber; }
    // After Mem in or Mem out the shown number is the operand, and a digit starts a new one.
    bool freshEntry() const { return m_freshEntry; }

private:
    void digit(char d);
    void point();
    void changeSign();
    void operation(Operation op);
    void divide();
    void equals();
    void clear();
    void quit();
    // The current value: the entry text as a number, 0 when empty.
    long double current() const { return ParseCalcValue(m_entry); }
    long double apply(long double b, long double a);
    // A result is shown, and the first operand is taken back from what is shown.
    void showResult(long double result);
    // The entry text takes the display, unless the display holds no number.
    void readDisplay();
    bool idle() const { return m_pending == AfterEquals || m_pending == Cleared; }

    Host& m_host;
    std::string m_entry;
    std::string m_display;
    long double m_first = 0;
    long double m_result = 0;
    long double m_memory = 0;
    Operation m_pending = Cleared;
    bool m_newNumber = true;
    bool m_freshEntry = false;
};

} // namespace corvane
