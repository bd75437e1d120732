/*
 * Moves reminders between the store's two lists: due ones go to the front of the due list, cleared
 * ones return a month later, and uncleared ones return unchanged at the end of the reminder list.
 * Every list position here is 1-based.
 */
#include "reminders/reminder.h"

#include "reminders/reminder_dates.h"

namespace corvane {

std::string PlainDescription(std::string_view text) {
    std::string plain(text);
    for (char& c : plain)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return plain;
}

bool AnyReminderDue(ReminderStore& store, const Date& today) {
    for (std::int32_t p = 1; p <= store.reminderList.count(); ++p)
        if (IsDue(store.reminderList.Get(p), today))
            return true;
    return false;
}

bool AnyReminderDue(Host& host, ReminderStore& store) {
    return AnyReminderDue(store, host.today());
}

void MoveDueReminders(ReminderStore& store, const Date& today) {
    std::int32_t p = 1;
    // p advances only when nothing was removed, because a removal shifts the next reminder into
    // position p.
    while (p <= store.reminderList.count()) {
        Reminders r = store.reminderList.Get(p);
        if (IsDue(r, today)) {
            store.reminderList.Remove(p);
            store.dueList.Insert(0, r);
        } else {
            ++p;
        }
    }
}

// Positions outside 1..count are ignored.
void ClearDueReminder(ReminderStore& store, std::int32_t position) {
    if (position < 1 || position > store.dueList.count())
        return;
    Reminders r = store.dueList.Get(position);
    store.dueList.Remove(position);
    AdvanceReminder(r);
    store.reminderList.Insert(store.reminderList.count(), r);
}

void ReturnDueReminders(ReminderStore& store) {
    while (store.dueList.count() > 0) {
        Reminders r = store.dueList.Get(1);
        store.dueList.Remove(1);
        store.reminderList.Insert(store.reminderList.count(), r);
    }
}

} // namespace corvane
