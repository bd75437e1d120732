/*
 * Turns reminder date texts into dates and back. Stored days stay as typed and are clamped to
 * their month's length only when read. New reminders take their next dates from today, and
 * advancing moves only month and year.
 */
#include "reminders/reminder_dates.h"

#include "model/money.h"

#include <algorithm>
#include <climits>

namespace corvane {

namespace {

// For example, "2024" gives "24"; a year of two characters or fewer is kept whole.
std::string lastTwo(std::string_view year) {
    return std::string(year.substr(year.size() > 2 ? year.size() - 2 : 0));
}

Date storedDate(std::string_view year, std::string_view month, std::string_view day) {
    Date d{ParseInt(year), ParseInt(month), ParseInt(day)};
    d.day = ClampDay(d.day, d.month, d.year);
    return d;
}

void storeDate(const Date& d, FixedText<5>& year, FixedText<3>& month, FixedText<3>& day) {
    year = std::to_string(d.year);
    month = std::to_string(d.month);
    day = std::to_string(d.day);
}

} // namespace

// A month outside 1..12 leaves the day unchanged.
int ClampDay(int day, int month, int year) {
    return month >= 1 && month <= 12 ? std::min(day, DaysInMonth(month, year)) : day;
}

Date AddOneMonth(Date date) {
    // Any month from 12 on wraps, so a damaged month cannot grow past the field.
    if (date.month >= 12) {
        date.month = 1;
        if (date.year < INT_MAX)
            ++date.year;
    } else {
        ++date.month;
    }
    return date;
}

// For example, today 3/10 with remind day 15 and due day 5 gives remind 3/15 (10 < 15) and due 4/5
// (5 < 15). Today 3/15 would give remind 4/15. Days are not clamped here.
NextDates ComputeNextDates(const Date& today, int remindDay, int dueDay) {
    NextDates next;
    next.remind = {today.year, today.month, remindDay};
    if (today.day >= remindDay)
        next.remind = AddOneMonth(next.remind);
    next.due = {next.remind.year, next.remind.month, dueDay};
    if (dueDay < remindDay)
        next.due = AddOneMonth(next.due);
    return next;
}

Reminders MakeReminder(const Date& today, int remindDay, int dueDay, const std::string& amount,
                       const std::string& description) {
    NextDates next = ComputeNextDates(today, remindDay, dueDay);
    Reminders r;
    storeDate(next.remind, r.remindYear, r.remindMonth, r.remindDay);
    storeDate(next.due, r.dueYear, r.dueMonth, r.dueDay);
    r.amount = amount;
    r.description = description;
    return r;
}

Date RemindDate(const Reminders& r) {
    return storedDate(r.remindYear, r.remindMonth, r.remindDay);
}

Date DueDate(const Reminders& r) {
    return storedDate(r.dueYear, r.dueMonth, r.dueDay);
}

bool DateBefore(const Date& a, const Date& b) {
    if (a.year != b.year)
        return a.year < b.year;
    if (a.month != b.month)
        return a.month < b.month;
    return a.day < b.day;
}

bool IsDue(const Reminders& r, const Date& today) {
    return !DateBefore(today, RemindDate(r));
}

void AdvanceReminder(Reminders& r) {
    // The stored days stay as typed; only month and year move.
    Date remind = AddOneMonth({ParseInt(r.remindYear), ParseInt(r.remindMonth), 0});
    r.remindYear = std::to_string(remind.year);
    r.remindMonth = std::to_string(remind.month);
    Date due = AddOneMonth({ParseInt(r.dueYear), ParseInt(r.dueMonth), 0});
    r.dueYear = std::to_string(due.year);
    r.dueMonth = std::to_string(due.month);
}

std::string DisplayLine(const Reminders& r, const Date& today, bool withReminderDate) {
    Date due = DueDate(r);
    // The due date is clamped before the comparison.
    std::string line = DateBefore(due, today) ? "Was Due: " : "Due: ";
    // Month and year are shown as stored, while the day is clamped. For example, a due day of 31
    // stored for February 2023 shows as 2/28/23.
    line += r.dueMonth.str() + "/" + std::to_string(due.day) + "/" + lastTwo(r.dueYear);
    line += ", ";
    if (r.amount.view() != kNoAmount) {
        line += r.amount.str();
        line += ", ";
    }
    line += r.description.str();
    if (withReminderDate) {
        line += ", Reminder 0n: ";
        line += r.remindMonth.str() + "/" + std::to_string(RemindDate(r).day) + "/" +
                lastTwo(r.remindYear);
    }
    return line;
}

// For example, today 3/5/2024 gives "Reminders Today: 3/5/24 ", with a trailing blank.
std::string TodayHeading(const Date& today) {
    return "Reminders Today: " + std::to_string(today.month) + "/" + std::to_string(today.day) +
           "/" + lastTwo(std::to_string(today.year)) + " ";
}

} // namespace corvane
