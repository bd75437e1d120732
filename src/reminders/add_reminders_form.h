#pragma once

#include "platform/host.h"
#include "reminders/reminder.h"

#include <cstddef>
#include <string>

namespace corvane {

// "AddRemindersDialog": a new reminder at the front of the reminder list.
class AddRemindersForm {
public:
    static constexpr int kIdHelp = 260;
    static constexpr int kIdRemindDay = 261;
    static constexpr int kIdDueDay = 262;
    static constexpr int kIdAmount = 263;
    static constexpr int kIdDescription = 264;
    // The description edit gives at most this many characters.
    static constexpr std::size_t kDescriptionLength = 23;

    AddRemindersForm(Host& host, ReminderStore& store);

    std::string remindDay;
    std::string dueDay;
    std::string amount;
    std::string description;

    // Each returns true when the dialog closes.
    bool ok();
    bool cancel() { return true; }
    void help();

    // The control that should take the focus after a failed check, 0 for none.
    int focus() const { return m_focus; }
    bool added() const { return m_added; }

private:
    bool refuse(int controlId, const std::string& text, const std::string& caption);

    Host& m_host;
    ReminderStore& m_store;
    int m_focus = 0;
    bool m_added = false;
};

} // namespace corvane
