/*
 * Checks the texts of a new reminder in a fixed order: description, remind day, due day, then
 * amount. On the first failure it shows a message, records the field to focus and returns false.
 * On success it puts the reminder at the front of the reminder list.
 */
#include "reminders/add_reminders_form.h"

#include "model/money.h"
#include "reminders/reminder_dates.h"
#include "reminders/reminders_form.h"

namespace corvane {

namespace {

const char* const kDayRange = "Please enter the reminder day as a number between 1 and 31.";

} // namespace

AddRemindersForm::AddRemindersForm(Host& host, ReminderStore& store)
    : m_host(host), m_store(store) {}

bool AddRemindersForm::refuse(int controlId, const std::string& text, const std::string& caption) {
    m_host.messageBox(text, caption);
    m_focus = controlId;
    return false;
}

bool AddRemindersForm::ok() {
    // Reset first, so a focus left from an earlier failure does not outlive this check.
    m_focus = 0;
    // Cut to 23 characters with control characters blanked; the empty check comes after, so blanks
    // alone still pass.
    std::string text = PlainDescription(description.substr(0, kDescriptionLength));
    if (text.empty())
        return refuse(kIdDescription, "Please enter the comments you want to appear as a reminder.",
                      "Need a Description");

    std::string remind = remindDay;
    if (remind.empty())
        return refuse(kIdRemindDay,
                      "Please enter the day of the month on which you want a reminder.",
                      "Need a Day");
    if (!ParseField(remind, 'd'))
        return refuse(kIdRemindDay, kDayRange, "Need a Day");

    std::string due = dueDay;
    if (due.empty())
        return refuse(kIdDueDay, "Please enter the day of the month on which the payment is due.",
                      "Need a Day");
    if (!ParseField(due, 'd'))
        return refuse(kIdDueDay, kDayRange, "Need a Day");

    Date today = m_host.today();

    // An empty amount is stored as kNoAmount. A refused amount is cleared, and the dialog shows it
    // cleared.
    std::string money = amount;
    if (money.empty()) {
        money = kNoAmount;
    } else if (!ParseField(money, 'r')) {
        amount.clear();
        return refuse(kIdAmount,
                      "Please enter the amount as a number without a dollar sign.  If you "
                      "include a decimal point, make sure it is in the correct place.",
                      "Error");
    }

    // Position 0 is the front. The days come from the copies that ParseField accepted.
    m_store.reminderList.Insert(0,
                                MakeReminder(today, ParseInt(remind), ParseInt(due), money, text));
    m_added = true;
    return true;
}

void AddRemindersForm::help() {
    m_host.help(kRemindersHelpTopic);
}

} // namespace corvane
