#pragma once

#include <cstdint>
#include <string>

namespace corvane {

class Canvas;
class Host;

// A month of a year, month 1-12.
struct CalendarMonth {
    std::int64_t year = 0;
    int month = 1;
    bool operator==(const CalendarMonth&) const = default;
};

// The month that lies offset months after (or, when negative, before) the given one.
CalendarMonth ShiftMonth(CalendarMonth from, std::int64_t offset);

// Days in the month, by the Gregorian rule.
int MonthLength(CalendarMonth month);

// The weekday of the first of the month, 0 for Sunday to 6 for Saturday.
int FirstWeekday(CalendarMonth month);

// The title drawn above the month: "January 2026".
std::string MonthTitle(CalendarMonth month);

// The day of the month drawn in week row 0-5, weekday column 0-6 (Sunday first); 0 where the
// cell is empty.
int DayInGrid(CalendarMonth month, int week, int weekday);

// "CalendarDialog": one month at a time, starting at the current one.
class CalendarForm {
public:
    static constexpr int kIdQuit = 2;
    static constexpr int kIdNext = 270;
    static constexpr int kIdPrevious = 271;
    static constexpr int kIdSurface = 272;

    explicit CalendarForm(Host& host) : m_host(host) {}

    // Months between the shown month and the current one.
    std::int64_t offset() const { return m_offset; }

    void next() { ++m_offset; }
    void previous() { --m_offset; }
    // Ends the dialog.
    bool quit() { return true; }

    // Today's month moved by the offset; today is read again each time, so a calendar left
    // open over midnight follows the clock.
    CalendarMonth shownMonth();

    // The shown month on a surface of the given size: a title row, a weekday row and six week
    // rows, each an eighth of the height, seven columns of a seventh of the width.
    void draw(Canvas& canvas, int width, int height);

private:
    Host& m_host;
    std::int64_t m_offset = 0;
};

} // namespace corvane
