/*
 * Holds the reminders dialog's logic without any widgets. It chooses the list by mode (the due
 * list in today mode, the whole reminder list in list mode), turns it into display lines and
 * changes the store through the reminder helpers. Each action that changes a list calls refill,
 * which rebuilds the lines and resets the selection to -1. open must be called first, because it
 * sets today's date, which the lines depend on.
 */
#include "reminders/reminders_form.h"

#include "reminders/reminder_dates.h"

namespace corvane {

RemindersForm::RemindersForm(Host& host, ReminderStore& store, RemindersMode mode)
    : m_host(host), m_store(store), m_mode(mode) {}

bool RemindersForm::open() {
    m_today = m_host.today();
    if (m_mode == RemindersMode::Today) {
        m_heading = TodayHeading(m_today);
        MoveDueReminders(m_store, m_today);
    } else {
        m_heading = "These are the Reminders";
    }
    refill();
    // True only in today mode, when moving the due reminders left the due list empty.
    return m_mode == RemindersMode::Today && m_store.dueList.count() == 0;
}

bool RemindersForm::shows(int controlId) const {
    switch (controlId) {
    case kIdClear:
        return m_mode == RemindersMode::Today;
    case kIdAddReminder:
    case kIdDeleteReminder:
        return m_mode == RemindersMode::List;
    default:
        return true;
    }
}

std::string RemindersForm::quitLabel() const {
    return m_mode == RemindersMode::List ? "&OK" : "&Quit";
}

void RemindersForm::refill() {
    DLL<Reminders>& list = m_mode == RemindersMode::Today ? m_store.dueList : m_store.reminderList;
    m_lines.clear();
    for (std::int32_t p = 1; p <= list.count(); ++p)
        m_lines.push_back(DisplayLine(list.Get(p), m_today, m_mode == RemindersMode::List));
    // Rows may no longer match the old positions, so no row stays selected.
    selection = -1;
}

bool RemindersForm::clear() {
    if (m_mode != RemindersMode::Today)
        return false;
    // selection is a 0-based row and the lists take 1-based positions, so row 0 clears position 1.
    // With no row selected, Clear clears every due reminder, always taking the first, and the
    // dialog closes.
    if (selection >= 0 && selection < static_cast<int>(m_lines.size())) {
        ClearDueReminder(m_store, selection + 1);
        refill();
        return m_store.dueList.count() == 0;
    }
    while (m_store.dueList.count() > 0)
        ClearDueReminder(m_store, 1);
    refill();
    return true;
}

bool RemindersForm::quit() {
    // Whatever was not cleared is due again at the next start.
    ReturnDueReminders(m_store);
    return true;
}

void RemindersForm::help() {
    m_host.help(kRemindersHelpTopic);
}

void RemindersForm::addReminder() {
    if (m_mode != RemindersMode::List)
        return;
    if (runAddDialog)
        runAddDialog();
    refill();
}

void RemindersForm::deleteReminder() {
    if (m_mode != RemindersMode::List)
        return;
    // The check is against the list's count because selection is 0-based: on a list of 3, rows 0
    // to 2 are accepted and row 2 removes position 3.
    if (selection < 0 || selection >= m_store.reminderList.count()) {
        m_host.messageBox("Please choose an item to remove from the list", "Need to Choose");
        return;
    }
    m_store.reminderList.Remove(selection + 1);
    refill();
}

} // namespace corvane
