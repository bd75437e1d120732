/*
 * Saves and reads the report's choices as a short text of "key value" lines. ReportChoicesText
 * writes the from, to, by and cleared lines. ParseReportChoices reads such lines over a fallback.
 * LoadReportChoices supplies that fallback, the year choices for today's year, and returns it when
 * the file is missing, unreadable or over 4096 bytes. SaveReportChoices writes the same text
 * through an atomic replace.
 */
#include "report/report_settings.h"

#include "model/atomic_file.h"
#include "model/money.h"
#include "model/text_stream.h"

#include <cstdio>

namespace corvane {

namespace {

std::string IsoDate(const Date& d) {
    char text[32];
    // The fields are zero-padded, so a year below 1000 still takes four digits and ParseIso can
    // read the text back.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// Only the exact shape of four digits, dash, two digits, dash, two digits passes. The month and
// day ranges are not checked here. On failure the date is left as it was.
bool ParseIso(std::string_view text, Date& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    date =
        Date{ParseInt(text.substr(0, 4)), ParseInt(text.substr(5, 2)), ParseInt(text.substr(8, 2))};
    return true;
}

} // namespace

std::string ReportChoicesText(const ReportChoices& c) {
    return "from " + IsoDate(c.from) + "\nto " + IsoDate(c.to) + "\nby " +
           (c.by == ReportPeriod::Year ? "year" : "month") + "\ncleared " +
           (c.clearedOnly ? "1" : "0") + "\n";
}

// Lines without a space, unknown keys and values outside the accepted words are skipped, so each
// choice keeps the fallback's value unless a valid line sets it. When a key repeats, the later
// valid line wins.
ReportChoices ParseReportChoices(std::string_view text, const ReportChoices& fallback) {
    ReportChoices c = fallback;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may have no newline, and "\r\n" endings are trimmed below.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, space), value = line.substr(space + 1);
        if (key == "from")
            ParseIso(value, c.from);
        else if (key == "to")
            ParseIso(value, c.to);
        else if (key == "by" && (value == "month" || value == "year"))
            c.by = value == "year" ? ReportPeriod::Year : ReportPeriod::Month;
        else if (key == "cleared" && (value == "0" || value == "1"))
            c.clearedOnly = value == "1";
    }
    // A hand-edited file that makes no report gives the default, not a message at every use.
    return ChoicesProblem(c).empty() ? c : fallback;
}

ReportChoices LoadReportChoices(const std::string& configDirectory, const Date& today) {
    // A today without a positive year falls back to the choices of a fixed year.
    const ReportChoices fallback = YearChoices(today.year > 0 ? today.year : 2000);
    std::string bytes;
    if (!ReadWholeFile(configDirectory + kReportSettingsFileName, bytes) || bytes.size() > 4096)
        return fallback;
    return ParseReportChoices(bytes, fallback);
}

bool SaveReportChoices(const std::string& configDirectory, const ReportChoices& choices) {
    return WriteFileAtomically(configDirectory + kReportSettingsFileName,
                               ReportChoicesText(choices));
}

} // namespace corvane
