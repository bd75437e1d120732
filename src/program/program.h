#pragma once

#include "model/versions.h"
#include "program/account_open_request.h"
#include "program/column_widths.h"
#include "program/comment_list.h"
#include "program/program_files.h"
#include "program/program_settings.h"
#include "program/recent_files.h"
#include "reminders/reminder.h"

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
    // What was read of the program-wide files, to write back only this copy's changes.
    ProgramFilesBase filesBase;
    // Register column widths, shared by every account window: they only grow.
    ColumnWidths registerWidths{};
    // The printed register's own column widths, measured on the printer: they only grow.
    ColumnWidths printWidths{};
    // Where saves keep the versions they replace, and whether they do (Settings > Versions).
    VersionSettings versions;
};

} // namespace corvane
