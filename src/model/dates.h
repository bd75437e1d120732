#pragma once

namespace corvane {

// Gregorian: every fourth year, except centuries not divisible by 400. Every part of the program
// that steps or compares dates uses this one rule.
bool IsLeapYear(int year);
// Days in a month (1-12) of a year; 31 for a month outside 1-12.
int DaysInMonth(int month, int year);

} // namespace corvane
