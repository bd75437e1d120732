#pragma once

#include "platform/date.h"

#include <cstdint>

namespace corvane {

// Gregorian: every fourth year, except centuries not divisible by 400. Every part of the program
// that steps or compares dates uses this one rule.
bool IsLeapYear(int year);
// Days in a month (1-12) of a year; 31 for a month outside 1-12.
int DaysInMonth(int month, int year);

// Days since 1 January 1970 of a calendar date (proleptic Gregorian). Any numbers give a
// number, so it also serves for dates that were typed oddly: a month outside 1-12 counts as
// the nearest month, a day past the month's end runs on into the next.
std::int64_t DayNumber(int year, int month, int day);
// The date of a day number (the inverse for real dates).
Date DateOfDayNumber(std::int64_t number);

} // namespace corvane
