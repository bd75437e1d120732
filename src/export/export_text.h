#pragma once

#include "platform/date.h"

#include "model/money.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

// Pieces of text that every export and the command line write: 8-bit texts as UTF-8, money
// as a plain signed number, dates as numbers.

// Appends an 8-bit (Windows-1252) text as UTF-8; a control character becomes a space, so that
// no text can break a line or a field open.
void AppendUtf8(std::string& out, std::string_view ansi);
// One character's UTF-8 bytes (1 to 3) into out; returns how many.
std::size_t Utf8Char(char ansi, char* out);
std::string Utf8Of(std::string_view ansi);
// A file name's bytes as valid UTF-8: a byte that does not belong to a UTF-8 sequence, and a
// control character, becomes '?'.
std::string CleanUtf8(std::string_view bytes);
// How many characters a UTF-8 text shows (its bytes that do not continue a sequence).
std::size_t Utf8Width(std::string_view utf8);

// Cents as a plain number with a point and two decimals: -1234 is -12.34, 50 is 0.50. No
// thousands separator, no currency; every spreadsheet and ledger reads it the same.
void AppendDecimal(std::string& out, Cents cents);
std::string DecimalText(Cents cents);

// Writes the digits of value, zero-padded to at least width digits; returns the characters
// written (at most 20 plus the sign).
std::size_t WriteNumber(char* out, std::int64_t value, int width = 1);

// YYYY-MM-DD.
void AppendIsoDate(std::string& out, const Date& date);
// A real calendar date for programs that check dates: the month is kept within 1-12, the day
// within its month (Gregorian), the year within 1-9999. The account's own day field accepts
// 31 for any month.
Date CalendarDateOf(const Date& date);

} // namespace corvane
