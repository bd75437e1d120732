#pragma once

#include "platform/host.h"
#include "reminders/reminder.h"

#include <functional>
#include <string>
#include <vector>

namespace corvane {

inline constexpr int kRemindersHelpTopic = 550;

enum class RemindersMode {
    Today, // at start-up: the reminders due today, with Clear
    List,  // Settings > Set Reminders...: every reminder, with Add and Delete
};

// "RemindersDialog" in either mode.
class RemindersForm {
public:
    static constexpr int kIdHelp = 250;
    static constexpr int kIdAddReminder = 251;
    static constexpr int kIdDeleteReminder = 252;
    static constexpr int kIdList = 253;
    static constexpr int kIdHeading = 254;
    static constexpr int kIdClear = 255;
    static constexpr int kIdQuit = 256;

    RemindersForm(Host& host, ReminderStore& store, RemindersMode mode);

    // Fills the heading and the list; in today mode the due reminders are first taken out of
    // the reminder list. Returns true when the dialog closes at once because nothing is due.
    bool open();

    RemindersMode mode() const { return m_mode; }
    const std::string& heading() const { return m_heading; }
    const std::vector<std::string>& lines() const { return m_lines; }
    // Whether the control with this id is shown in this mode.
    bool shows(int controlId) const;
    std::string quitLabel() const;

    int selection = -1; // list row, -1 when none is selected

    // Runs the Add a Reminder dialog on the store; set by whoever shows this form.
    std::function<void()> runAddDialog;

    // Each returns true when the dialog closes.
    bool clear();
    bool quit();
    void help();
    void addReminder();
    void deleteReminder();

private:
    void refill();

    Host& m_host;
    ReminderStore& m_store;
    RemindersMode m_mode;
    Date m_today;
    std::string m_heading;
    std::vector<std::string> m_lines;
};

} // namespace corvane
