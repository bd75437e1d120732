/*
 * Tests the calculator form by pressing buttons through the same ids the keyboard maps to. After
 * each press it checks the display text, along with the form's memory, pending operation and entry
 * text. Each test builds its own ScriptedHost, so error boxes and help requests are counted per
 * test. Separate tables check how FormatCalcValue rounds to cents and where its "Error, too big"
 * limit lies. Others check how ParseCalcValue reads leading decimal text and saturates at the long
 * double limits.
 */
#include "tools/calculator_form.h"

#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace corvane {
namespace {

using F = CalculatorForm;
using test::ScriptedHost;

// One key of a sequence: digits and . + - * / = as on the keypad; S "+/-", C "Clear",
// I "Mem in", O "Mem out", B Backspace.
void Press(CalculatorForm& form, char key) {
    // Letters stand for buttons that have no keyboard key. Every other character must map to a
    // button, so ButtonForKey is checked before pressing.
    switch (key) {
    case 'S':
        form.press(F::kIdSign);
        return;
    case 'C':
        form.press(F::kIdClear);
        return;
    case 'I':
        form.press(F::kIdMemIn);
        return;
    case 'O':
        form.press(F::kIdMemOut);
        return;
    case 'B':
        form.backspace();
        return;
    default:
        // A fatal assertion in a void helper returns only from Press. The calling test goes on,
        // and its display checks then fail too.
        ASSERT_NE(F::ButtonForKey(key), 0) << key;
        form.press(F::ButtonForKey(key));
    }
}

struct KeyCase {
    const char* keys;
    std::vector<std::string> displays; // after each key
    int divisionMessages = 0;
};

class CalculatorKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CalculatorKeys, DisplayAfterEachKey) {
    const KeyCase& c = GetParam();
    ScriptedHost host;
    CalculatorForm form(host);
    std::string keys = c.keys;
    // Checked before pressing, so a mistyped table fails clearly instead of reading past the end
    // of displays.
    ASSERT_EQ(keys.size(), c.displays.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Press(form, keys[i]);
        EXPECT_EQ(form.display(), c.displays[i]) << "after key " << i << " '" << keys[i] << "'";
    }
    // Only a zero divisor raises a box. Overflow shows in the display instead, as the "2000000+1="
    // case ends with no message.
    ASSERT_EQ(host.messages.size(), static_cast<std::size_t>(c.divisionMessages));
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.text, "The divisor is zero, and division by zero is not possible");
        EXPECT_EQ(m.caption, "Error");
    }
}

// Trace of "7+5=+1=": typing 7 shows "7", then "+" formats the operand as "7.00". Typing 5 shows
// "5", and "=" gives "12.00". The next "+" keeps 12 as the first operand, and 1 then "=" gives
// "13.00". In "2000000+1=", 2000000 formats past the limit, so "+" shows the error text. The next
// sum reads that text as 0, giving "1.00". In "99999999IO5", Mem out formats 99999999 as the error
// text, and the 5 after it starts a fresh number.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CalculatorKeys,
    ::testing::Values(
        // The result carries on into the next operation.
        KeyCase{"7+5=+1=", {"7", "7.00", "5", "12.00", "12.00", "1", "13.00"}},
        KeyCase{"C9-4=", {"", "9", "9.00", "4", "5.00"}},
        KeyCase{"1/0=", {"1", "1", "0", "0.00"}, 1},
        // Too big: the next operation takes 0 from the error text.
        KeyCase{"2000000+1=",
                {"2", "20", "200", "2000", "20000", "200000", "2000000", "Error, too big", "1",
                 "1.00"}},
        // A second point in a row starts the number again.
        KeyCase{"1..5", {"1", "1.", "0.", "0.5"}},
        KeyCase{".999S+0=", {"0.", "0.9", "0.99", "0.999", "-0.999", "-1.00", "0", "-1.00"}},
        KeyCase{"12.345+", {"1", "12", "12.", "12.3", "12.34", "12.345", "12.35"}},
        KeyCase{"3*4*2=", {"3", "3.00", "4", "12.00", "2", "24.00"}},
        // After "=", "/" divides the shown result.
        KeyCase{"7+5=/4=", {"7", "7.00", "5", "12.00", "12.00", "4", "3.00"}},
        // The sign of a shown result changes, and the result goes on from there.
        KeyCase{"7+5=S+1=", {"7", "7.00", "5", "12.00", "-12.00", "-12.00", "1", "-11.00"}},
        // Digits after "=" start a new calculation.
        KeyCase{"2*3=4+1=", {"2", "2.00", "3", "6.00", "4", "4.00", "1", "5.00"}},
        // Memory: in from the display, out as a formatted value; Clear empties it.
        KeyCase{"5IC0O", {"5", "5", "", "0", "0.00"}},
        KeyCase{"8I+2=O", {"8", "8", "8.00", "2", "10.00", "8.00"}},
        KeyCase{"3+8I=", {"3", "3.00", "8", "8", "11.00"}},
        // After Mem in or Mem out, a digit or a point starts a new number.
        KeyCase{"8I5", {"8", "8", "5"}}, KeyCase{"4IO6", {"4", "4", "4.00", "6"}},
        KeyCase{"4IO.", {"4", "4", "4.00", "0."}}, KeyCase{"4IOB", {"4", "4", "4.00", "4.00"}},
        // A memory too big to show starts a fresh number when a digit follows.
        KeyCase{"99999999IO5",
                {"9", "99", "999", "9999", "99999", "999999", "9999999", "99999999", "99999999",
                 "Error, too big", "5"}},
        // The error text has no sign to change.
        KeyCase{"2000000+S",
                {"2", "20", "200", "2000", "20000", "200000", "2000000", "Error, too big",
                 "Error, too big"}},
        // Backspace takes back typed characters only, never a result.
        KeyCase{"12B.5", {"1", "12", "1", "1.", "1.5"}},
        KeyCase{"7+5=B", {"7", "7.00", "5", "12.00", "12.00"}},
        KeyCase{"1BB2", {"1", "", "", "2"}}));

TEST(Calculator, ClearResetsEverything) {
    ScriptedHost host;
    CalculatorForm form(host);
    // "12I+3" leaves memory 12, first operand 12 and entry "3" before Clear resets them.
    for (char key : std::string("12I+3"))
        Press(form, key);
    EXPECT_EQ(form.memory(), 12);
    form.press(F::kIdClear);
    EXPECT_EQ(form.memory(), 0);
    EXPECT_EQ(form.firstOperand(), 0);
    EXPECT_EQ(form.entryText(), "");
    EXPECT_EQ(form.display(), "");
    EXPECT_EQ(form.pending(), F::Cleared);
}

TEST(Calculator, QuitEndsAndForgetsTheMemory) {
    ScriptedHost host;
    CalculatorForm form(host);
    for (char key : std::string("42I7"))
        Press(form, key);
    // Help returns false, so the form stays open, and it asks the host for topic 600. Quit returns
    // true and forgets the memory and the typed entry.
    EXPECT_FALSE(form.press(F::kIdHelp));
    EXPECT_EQ(host.helpTopics, std::vector<int>{600});
    EXPECT_TRUE(form.press(F::kIdQuit));
    EXPECT_EQ(form.memory(), 0);
    EXPECT_EQ(form.entryText(), "");
}

TEST(Calculator, OpensClearedWaitingForANewNumber) {
    ScriptedHost host;
    CalculatorForm form(host);
    EXPECT_EQ(form.pending(), F::Cleared);
    EXPECT_TRUE(form.newNumber());
    EXPECT_EQ(form.display(), "");
}

TEST(Calculator, ALongNumberStopsAtItsLimitAndStaysFinite) {
    ScriptedHost host;
    CalculatorForm form(host);
    // Sixty presses are more than kMaxEntryLength allows, so the entry stops at that many nines.
    for (int i = 0; i < 60; ++i)
        form.press(F::kId9);
    EXPECT_EQ(form.display(), std::string(F::kMaxEntryLength, '9'));
    // "*" formats the long number, which is past the limit, so the display shows the error text.
    form.press(F::kIdMultiply);
    EXPECT_EQ(form.display(), "Error, too big");
    for (int i = 0; i < 60; ++i)
        form.press(F::kId9);
    // The first operand is read from the error text as 0, so the product is 0.00.
    form.press(F::kIdEquals); // 0 * 999... from the error text
    EXPECT_EQ(form.display(), "0.00");
    // A tiny divisor gives a huge, finite quotient.
    for (char key : std::string("C5/.0000000000000000001="))
        Press(form, key);
    // 5 divided by a tiny but nonzero divisor is finite yet far past the limit, so it shows as too
    // big. No box appears, because the divisor isn't zero.
    EXPECT_EQ(form.display(), "Error, too big");
    EXPECT_TRUE(host.messages.empty());
}

TEST(Calculator, KeysStandForTheirButtons) {
    // Enter and Escape stand for Equals and Clear; 0 means the character has no button.
    const std::pair<char, int> keys[] = {{'0', F::kId0},
                                         {'1', F::kId1},
                                         {'2', F::kId2},
                                         {'3', F::kId3},
                                         {'4', F::kId4},
                                         {'5', F::kId5},
                                         {'6', F::kId6},
                                         {'7', F::kId7},
                                         {'8', F::kId8},
                                         {'9', F::kId9},
                                         {'.', F::kIdPoint},
                                         {'+', F::kIdAdd},
                                         {'-', F::kIdSubtract},
                                         {'*', F::kIdMultiply},
                                         {'/', F::kIdDivide},
                                         {'=', F::kIdEquals},
                                         {'\r', F::kIdEquals},
                                         {'\x1b', F::kIdClear},
                                         {'a', 0},
                                         {',', 0},
                                         {' ', 0}};
    for (auto [key, id] : keys)
        EXPECT_EQ(F::ButtonForKey(key), id) << static_cast<int>(key);
}

TEST(FormatCalcValue, RoundsToCentsAndCarries) {
    // The cases round at the third decimal: 12.345 gives 12.35 and 12.344 gives 12.34. 999999.996
    // carries into 1000000.00, which is still within the limit, while 1000000.01 is past it in
    // either sign.
    const std::pair<long double, const char*> cases[] = {{12.345L, "12.35"},
                                                         {0.5L, "0.50"},
                                                         {-3.0L, "-3.00"},
                                                         {0.05L, "0.05"},
                                                         {0.0L, "0.00"},
                                                         {1.9999L, "2.00"},
                                                         {-0.999L, "-1.00"},
                                                         {999999.996L, "1000000.00"},
                                                         {1000000.0L, "1000000.00"},
                                                         {-1000000.0L, "-1000000.00"},
                                                         {1000000.01L, "Error, too big"},
                                                         {-1000000.01L, "Error, too big"},
                                                         {12.344L, "12.34"},
                                                         {7.1L, "7.10"}};
    for (auto [value, text] : cases)
        EXPECT_EQ(FormatCalcValue(value), text) << static_cast<double>(value);
}

TEST(FormatCalcValue, NonFiniteValuesAreTooBig) {
    // NaN and both infinities give the error text rather than a number.
    EXPECT_EQ(FormatCalcValue(std::numeric_limits<long double>::quiet_NaN()), "Error, too big");
    EXPECT_EQ(FormatCalcValue(std::numeric_limits<long double>::infinity()), "Error, too big");
    EXPECT_EQ(FormatCalcValue(-std::numeric_limits<long double>::infinity()), "Error, too big");
}

TEST(ParseCalcValue, ReadsDecimalTextOnly) {
    // Leading spaces and a plus sign are accepted. Reading stops where plain decimal text ends, so
    // "12.5.7" gives 12.5, "7abc" gives 7 and "1e5" gives 1. Text with no leading number, such as
    // inf, nan, "-" and the error text, gives 0, and "0x10" gives 0 from its leading zero.
    const std::pair<const char*, long double> cases[] = {
        {"", 0},        {"12.00", 12}, {"-0.5", -0.5L},       {"  +3.5", 3.5L}, {"0.", 0},
        {".25", 0.25L}, {"-", 0},      {"Error, too big", 0}, {"inf", 0},       {"nan", 0},
        {"1e5", 1},     {"0x10", 0},   {"12.5.7", 12.5L},     {"7abc", 7}};
    for (auto [text, value] : cases)
        EXPECT_EQ(ParseCalcValue(text), value) << text;
}

TEST(ParseCalcValue, OutOfRangeSaturates) {
    // Six thousand nines is far past the long double range. Parsing gives plus or minus max rather
    // than infinity, and a value below the smallest representable one gives 0.
    std::string huge(6000, '9');
    EXPECT_EQ(ParseCalcValue(huge), std::numeric_limits<long double>::max());
    EXPECT_EQ(ParseCalcValue("-" + huge), -std::numeric_limits<long double>::max());
    EXPECT_EQ(ParseCalcValue("0." + std::string(6000, '0') + "1"), 0);
    // Even the saturated maximum formats as the error text.
    EXPECT_EQ(FormatCalcValue(ParseCalcValue(huge)), "Error, too big");
}

} // namespace
} // namespace corvane
