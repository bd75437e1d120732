#pragma once

#include "model/dll.h"
#include "model/fixed_text.h"
#include "platform/host.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// One monthly reminder. The days are the days the user typed; wherever a date is shown or
// compared its day is first clamped to the length of its month.
struct Reminders {
    FixedText<3> remindMonth;
    FixedText<3> remindDay;
    FixedText<5> remindYear;
    FixedText<3> dueMonth;
    FixedText<3> dueDay;
    FixedText<5> dueYear;
    FixedText<25> amount; // money text such as 12.00, or "." when none was given
    FixedText<25> description;

    bool operator==(const Reminders&) const = default;
};

// The amount text of a reminder without an amount.
inline constexpr const char* kNoAmount = ".";

// A description as it can be stored: control characters (a line end, or the byte that ends a
// text file) would break the file, so they become blanks.
std::string PlainDescription(std::string_view text);

// The program-wide reminder state: the reminders that are not due, the ones taken out of it
// while the due-today dialog is open, and the file's first-line flag, kept unchanged.
struct ReminderStore {
    int flag = 0;
    DLL<Reminders> reminderList;
    DLL<Reminders> dueList;
};

// True when some reminder of the reminder list is due on or before today.
bool AnyReminderDue(ReminderStore& store, const Date& today);
bool AnyReminderDue(Host& host, ReminderStore& store);

// Moves every due reminder from the reminder list to the front of the due list, so the due
// list holds them in reverse order.
void MoveDueReminders(ReminderStore& store, const Date& today);

// Clear: takes the reminder at position (1-based) off the due list, moves both its dates on by
// a month and appends it to the reminder list.
void ClearDueReminder(ReminderStore& store, std::int32_t position);

// Puts every reminder still in the due list back, unchanged, at the end of the reminder list.
void ReturnDueReminders(ReminderStore& store);

} // namespace corvane
