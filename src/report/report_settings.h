#pragma once

#include "report/report.h"

#include <string>

namespace corvane {

// The report's choices are remembered in the data folder beside the program's settings, in a
// file of their own (the settings file's lines are read by other copies of the program).
inline constexpr const char* kReportSettingsFileName = "Report.ini";

// The choices last saved in configDirectory (ending in "/"), or the year of `today` by month,
// every entry, when there are none or they cannot be read.
ReportChoices LoadReportChoices(const std::string& configDirectory, const Date& today);
// The file's text: "from 2026-01-01", "to 2026-12-31", "by month", "cleared 0", a line each.
std::string ReportChoicesText(const ReportChoices& choices);
ReportChoices ParseReportChoices(std::string_view text, const ReportChoices& fallback);
// Replaces the file atomically; false (and the old file kept) when it cannot be written.
bool SaveReportChoices(const std::string& configDirectory, const ReportChoices& choices);

} // namespace corvane
