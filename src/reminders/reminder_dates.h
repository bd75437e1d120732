#pragma once

#include "model/dates.h"
#include "platform/host.h"
#include "reminders/reminder.h"

#include <string>

namespace corvane {

// The day as shown in a month: February has 28 or 29 days, April, June, September and November
// 30; the other months keep the day as it is.
int ClampDay(int day, int month, int year);

// One month on: December wraps to January of the next year. The day is not touched.
Date AddOneMonth(Date date);

// The first reminder and due dates of a new reminder for day remindDay, paid on day dueDay.
// The reminder falls this month while today's day is before remindDay, else next month (so a
// reminder added on its own day starts next month); the payment falls in the reminder's month
// when dueDay >= remindDay, else the month after. Days are kept as given.
struct NextDates {
    Date remind;
    Date due;
};
NextDates ComputeNextDates(const Date& today, int remindDay, int dueDay);

// A new reminder with its first dates, the amount (or kNoAmount) and the description.
Reminders MakeReminder(const Date& today, int remindDay, int dueDay, const std::string& amount,
                       const std::string& description);

// The stored dates with their days clamped.
Date RemindDate(const Reminders& r);
Date DueDate(const Reminders& r);

// Compares years, then months, then days.
bool DateBefore(const Date& a, const Date& b);

// Due: the reminder date is on or before today.
bool IsDue(const Reminders& r, const Date& today);

// Both dates one month on, days unchanged.
void AdvanceReminder(Reminders& r);

// The list box line: "Due: 1/5/97, 450.00, Rent payment", with "Was Due: " once the due date
// has passed, and in list mode ", Reminder 0n: 12/15/96" after it.
std::string DisplayLine(const Reminders& r, const Date& today, bool withReminderDate);

// The heading of the due-today dialog: "Reminders Today: 12/12/26 ".
std::string TodayHeading(const Date& today);

} // namespace corvane
