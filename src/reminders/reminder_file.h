#pragma once

#include "reminders/reminder.h"

#include <string>

namespace corvane {

inline constexpr const char* kReminderFileName = "Reminder.ini";
// Read in place of Reminder.ini when that one is missing.
inline constexpr const char* kReminderOldFileName = "Reminder.cfg";

// Replaces the store's lists and flag with the file text: the flag word, then per reminder
// seven words (remind month, day, year, due month, day, year, amount), one separator and the
// description to the end of the line. Over-long words and descriptions are cut to their fields;
// a reminder cut off by the end of the text is dropped.
void ParseReminders(const std::string& bytes, ReminderStore& store);

// The file text of the flag and every reminder, lines ending "\r\n".
std::string FormatReminders(ReminderStore& store);

// Reads Reminder.ini (or Reminder.cfg) from configDirectory, which ends in "/". With neither
// file the lists are empty and the flag 0. Returns true when a file was read.
bool LoadReminders(const std::string& configDirectory, ReminderStore& store);

// Replaces Reminder.ini in configDirectory, or leaves the old file as it was and returns false.
bool SaveReminders(const std::string& configDirectory, ReminderStore& store);

} // namespace corvane
