/*
 * Computes Gregorian calendar facts for a month named by a 64-bit year, and draws that month.
 * ShiftMonth turns an offset into a month by counting months from January of year 0. FirstWeekday
 * counts days from 1970-01-01 through DaysFromCivil, and DayInGrid combines it with MonthLength to
 * place each day in a six-by-seven grid. CalendarForm reads today's date from the host on every
 * call, then draws a title, the weekday names and the days, with today in red.
 */
#include "tools/calendar_form.h"

#include "model/dates.h"
#include "platform/canvas.h"
#include "platform/host.h"

namespace corvane {

namespace {

// Each name ends in a space so that MonthTitle can append the year directly: month 1 of 2026 gives
// "January 2026".
const char* const kMonthNames[] = {"January ",   "February ", "March ",    "April ",
                                   "May ",       "June ",     "July ",     "August ",
                                   "September ", "October ",  "November ", "December "};
// The order matches FirstWeekday's numbering, where 0 is Sunday, so a column index picks its name
// directly.
const char* const kWeekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

constexpr Colour kRed{255, 0, 0};

// Rounds toward negative infinity, whereas C++ division truncates toward zero: FloorDiv(-1, 12)
// gives q = 0 with a nonzero remainder and differing signs, so the result is -1. b must not be
// zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days from 1970-01-01 to the given Gregorian date, for any year.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // The year is counted from March, so January and February become the last two months of the
    // previous year and a leap day falls at the year's end.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Day of the year counted from March 1. For January 1: (153 * 10 + 2) / 5 = 306, plus 1 - 1
    // gives 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Each 400-year era has 146097 days. For 1970-01-01: era 4 and doe 135080 give 584388 + 135080
    // = 719468, so that date comes out as 0.
    return era * 146097 + doe - 719468;
}

} // namespace

int MonthLength(CalendarMonth month) {
    // The leap-year rule repeats every 400 years, so a far year folds into an int safely.
    std::int64_t folded = month.year % 400;
    // C++ % keeps the sign of its left side, so year -1 leaves -1, becomes 399 after adding 400,
    // and is passed as 2399.
    return DaysInMonth(month.month, static_cast<int>(folded < 0 ? folded + 400 : folded) + 2000);
}

// Example: January 2026 shifted by -1 gives index 24311, which FloorDiv splits into year 2025 and
// remainder 11, that is, December 2025.
CalendarMonth ShiftMonth(CalendarMonth from, std::int64_t offset) {
    const std::int64_t index = from.year * 12 + (from.month - 1) + offset;
    return {FloorDiv(index, 12), static_cast<int>(index - FloorDiv(index, 12) * 12) + 1};
}

int FirstWeekday(CalendarMonth month) {
    // 1970-01-01 was a Thursday.
    std::int64_t days = DaysFromCivil(month.year, month.month, 1);
    // days % 7 can be negative; adding 7 makes it nonnegative, and adding 4 makes day 0 a
    // Thursday. For 1969-12-01, days is -31, so (-3 + 7 + 4) % 7 = 1, a Monday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::string MonthTitle(CalendarMonth month) {
    // month must be 1-12 because it indexes the table directly. A negative year is printed with
    // its minus sign.
    return kMonthNames[month.month - 1] + std::to_string(month.year);
}

int DayInGrid(CalendarMonth month, int week, int weekday) {
    // Rows and columns outside the grid return 0, the same as an empty cell.
    if (week < 0 || week > 5 || weekday < 0 || weekday > 6)
        return 0;
    // Example: a month whose first day is a Wednesday (3) puts day 1 at week 0, weekday 3, and
    // leaves weekday 2 at 0, which is blank.
    const int day = week * 7 + weekday - FirstWeekday(month) + 1;
    return day >= 1 && day <= MonthLength(month) ? day : 0;
}

CalendarMonth CalendarForm::shownMonth() {
    const Date today = m_host.today();
    return ShiftMonth({today.year, today.month}, m_offset);
}

void CalendarForm::draw(Canvas& canvas, int width, int height) {
    // Integer division gives any leftover pixels to the bottom and right edges. A height of 405
    // gives rows of 50.
    const int r = height / 8;
    const int c = width / 7;
    canvas.fillRect({0, 0, width, height}, kWhite);

    const Pen thick{kBlack, 2, LineStyle::Solid};
    // Thick lines go under the title row and under the weekday row. The vertical lines below start
    // at r, so the title row stays whole.
    canvas.line(0, r, width, r, thick);
    canvas.line(0, 2 * r, width, 2 * r, thick);
    const Pen thin{};
    for (int k = 3; k <= 7; ++k)
        canvas.line(0, k * r, width, k * r, thin);
    for (int k = 1; k <= 6; ++k)
        canvas.line(k * c, r, k * c, height, thin);

    // Today is read once here, so the shown month and the red day both come from the same reading
    // of the clock.
    const Date today = m_host.today();
    const CalendarMonth month = ShiftMonth({today.year, today.month}, m_offset);
    // Texts sit inside their cells; a clear background keeps the grid lines whole.
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextColour(kBlack);
    canvas.centredText({0, 0, width, r}, MonthTitle(month));
    for (int k = 0; k < 7; ++k)
        canvas.textOut(k * c + 2, r + 2, kWeekdayNames[k]);

    for (int week = 0; week < 6; ++week)
        for (int weekday = 0; weekday < 7; ++weekday) {
            const int day = DayInGrid(month, week, weekday);
            if (day == 0)
                continue;
            // Comparing only the day is enough, because at offset 0 the shown month is today's
            // month.
            const bool isToday = m_offset == 0 && day == today.day;
            canvas.setTextColour(isToday ? kRed : kBlack);
            // Week rows start after the title and weekday rows, and the text is set 2 pixels
            // inside each cell.
            canvas.textOut(weekday * c + 2, (2 + week) * r + 2, std::to_string(day));
        }
    // The canvas is left with black text whatever colour the last day was drawn in.
    canvas.setTextColour(kBlack);
}

} // namespace corvane
