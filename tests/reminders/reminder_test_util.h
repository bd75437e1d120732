/*
 * Builds Reminders records from eight strings for the tests and supplies gtest PrintTo overloads,
 * so a failed EXPECT_EQ on a record or a Date prints its fields.
 */
#pragma once

#include "reminders/reminder.h"

#include <ostream>
#include <string>

namespace corvane::test {

// Arguments follow the field order remind month, day, year, then due month, day, year, then amount
// and description; each is assigned as given, with no checking.
inline Reminders MakeReminders(std::string_view remindMonth, std::string_view remindDay,
                               std::string_view remindYear, std::string_view dueMonth,
                               std::string_view dueDay, std::string_view dueYear,
                               std::string_view amount, std::string_view description) {
    Reminders r;
    r.remindMonth = remindMonth;
    r.remindDay = remindDay;
    r.remindYear = remindYear;
    r.dueMonth = dueMonth;
    r.dueDay = dueDay;
    r.dueYear = dueYear;
    r.amount = amount;
    r.description = description;
    return r;
}

} // namespace corvane::test

namespace corvane {

// Readable failures in EXPECT_EQ.
inline void PrintTo(const Reminders& r, std::ostream* os) {
    *os << '{' << r.remindMonth.view() << '/' << r.remindDay.view() << '/' << r.remindYear.view()
        << " due " << r.dueMonth.view() << '/' << r.dueDay.view() << '/' << r.dueYear.view() << " ["
        << r.amount.view() << "] [" << r.description.view() << "]}";
}

// Printed as year-month-day, without zero padding.
inline void PrintTo(const Date& d, std::ostream* os) {
    *os << d.year << '-' << d.month << '-' << d.day;
}

} // namespace corvane
