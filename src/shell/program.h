#pragma once

#include "account/register_layout.h"
#include "entry/comment_list.h"
#include "reminders/reminder.h"
#include "shell/account_open_request.h"
#include "shell/program_settings.h"
#include "shell/recent_files.h"

#include <string>

namespace corvane {

// Everything that lives from the frame's creation to the end of the program.
struct Program {
    std::string configDirectory; // the working directory at start-up, ending in "/"
    ProgramSettings settings;
    CommentList comments;
    RecentFiles recentFiles;
    ReminderStore reminders;
    AccountOpenRequest openRequest;
    // Register column widths, shared by every account window: they only grow.
    ColumnWidths registerWidths{};
    // The printed register's own column widths, measured on the printer: they only grow.
    ColumnWidths printWidths{};
};

} // namespace corvane
