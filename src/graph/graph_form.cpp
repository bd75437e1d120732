/*
 * Runs the graph dialog: keeps the start and end dates as accepted texts, turns a graph button
 * into a graph kind, builds that kind's points or slices from the entries and has them drawn on
 * the screen or on a printer canvas. A press builds and checks the graph and makes it current;
 * each later paint or table rebuilds only when the kind or the range has changed since the last
 * build. Printing runs in the order print, the print hook, HandleGraph per page, then press with
 * the printing flag set, which draws on the stored printer canvas and clears the flag.
 */
#include "graph/graph_form.h"

#include "graph/graph_drawing.h"
#include "graph/pie_series.h"
#include "model/sort.h"
#include "platform/canvas.h"
#include "platform/host.h"

namespace corvane {

namespace {

constexpr const char* kNoData = "No data to graph in that date range";
constexpr const char* kCouldNotPrint = "Could not print.  If you have just reset a printer "
                                       "option, please print another graph and try again.";
constexpr const char* kNothingToPrint = "Nothing to Print Yet";

// Keeps the last two characters of a longer text and keeps a text of two or fewer characters
// whole, so a four-digit stored year shows as two digits.
std::string LastTwo(const std::string& year) {
    return year.size() > 2 ? year.substr(year.size() - 2) : year;
}

Date ToDate(const std::string& month, const std::string& day, const std::string& year) {
    return {ParseInt(year), ParseInt(month), ParseInt(day)};
}

} // namespace

GraphForm::GraphForm(Host& host, DLL<Entry>& entries, Cents startingBalance)
    : m_host(host), m_entries(entries), m_startingBalance(startingBalance) {
    // After this sort, entry 1 and entry count are taken as the two ends of the opening range.
    SortTheEntries(m_entries, SortChronological);
    // With no entries both stored dates stay empty, and all six fields show empty texts.
    if (m_entries.count() > 0) {
        const Entry first = m_entries.Get(1);
        const Entry last = m_entries.Get(m_entries.count());
        m_start = {first.month.str(), first.day.str(), first.year.str()};
        m_end = {last.month.str(), last.day.str(), last.year.str()};
    }
    for (int id : {kStartMonthId, kStartDayId, kStartYearId, kEndMonthId, kEndDayId, kEndYearId})
        showStored(id);
}

// Any id that is not one of the first five date ids, including ids of other controls, yields
// endYear.
std::string& GraphForm::field(int id) {
    switch (id) {
    case kStartMonthId:
        return startMonth;
    case kStartDayId:
        return startDay;
    case kStartYearId:
        return startYear;
    case kEndMonthId:
        return endMonth;
    case kEndDayId:
        return endDay;
    default:
        return endYear;
    }
}

void GraphForm::showStored(int fieldId) {
    const bool start =
        fieldId == kStartMonthId || fieldId == kStartDayId || fieldId == kStartYearId;
    // Day and month fields show the stored text as it was entered; only the year is cut to its
    // last two characters.
    const StoredDate& stored = start ? m_start : m_end;
    if (fieldId == kStartMonthId || fieldId == kEndMonthId)
        field(fieldId) = stored.month;
    else if (fieldId == kStartDayId || fieldId == kEndDayId)
        field(fieldId) = stored.day;
    else
        field(fieldId) = LastTwo(stored.year);
}

bool GraphForm::leave(int fieldId) {
    // Ids 111 to 116 are the six date fields; any other control leaves without a check and returns
    // true.
    if (fieldId < kStartDayId || fieldId > kEndYearId)
        return true;
    // The focus goes back to the graph area unless a refused year puts it back on the field below.
    m_focus = kGraphAreaId;
    std::string text = field(fieldId);
    // The start ids are 111 to 113, so every field up to kStartYearId belongs to the start date.
    const bool start = fieldId <= kStartYearId;
    StoredDate& stored = start ? m_start : m_end;
    // An emptied field is not refused: the stored value is shown again and kept.
    if (text.empty()) {
        showStored(fieldId);
        return true;
    }
    bool valid = true;
    if (fieldId == kStartDayId || fieldId == kEndDayId) {
        // Only a ParseField result of 1 is accepted; the typed text is then stored as it is, so
        // the field keeps showing it.
        valid = ParseField(text, 'd') == 1;
        if (valid)
            stored.day = text;
        else
            m_host.messageBox("The entered start day was less than 1 or greater than 31.  Please "
                              "try another day.",
                              "Check Date");
    } else if (fieldId == kStartMonthId || fieldId == kEndMonthId) {
        valid = ParseField(text, 'm') == 1;
        if (valid)
            stored.month = text;
        else
            m_host.messageBox("The entered month was less than 1 or greater than 12.  Please fix "
                              "the month.",
                              "Check Date");
    } else {
        valid = ParseField(text, 'y') == 1;
        if (valid) {
            // The year is stored in its expanded form; showStored then puts its last two
            // characters back in the field.
            stored.year = ExpandYear(text);
        } else {
            m_host.messageBox(start ? "Please enter the Start Year as a two digit number"
                                    : "Please enter the End Year as a two digit number",
                              "Error");
            // Only a refused year keeps the focus on its field; refused days and months send it to
            // the graph area.
            m_focus = fieldId;
        }
    }
    // Shows the stored value, so refused text is replaced by the last accepted one.
    showStored(fieldId);
    return valid;
}

DateRange GraphForm::range() const {
    // The range is read from the stored texts with ParseInt, so it follows the last accepted
    // values of the fields.
    return {ToDate(m_start.month, m_start.day, m_start.year),
            ToDate(m_end.month, m_end.day, m_end.year)};
}

int GraphForm::KindOf(int buttonId) {
    switch (buttonId) {
    case kBalanceId:
        return BalanceGraph;
    case kChecksId:
        return ChecksGraph;
    case kDepositsId:
        return DepositsGraph;
    case kInterestId:
        return InterestGraph;
    case kATMId:
        return ATMGraph;
    case kWithdrawalsId:
        return WithdrawalsGraph;
    case kDebitsPieId:
        return DebitsPie;
    case kCreditsPieId:
        return CreditsPie;
    case kPayeePieId:
        return PayeePie;
    default:
        return NoGraph;
    }
}

// Scans the graph buttons 117 to 125 for the first whose kind matches: PayeePie (9) gives 125,
// while NoGraph or an unknown kind gives 0, which KindOf turns into NoGraph so press refuses it.
int GraphForm::ButtonOf(int kind) {
    for (int id = kBalanceId; id <= kPayeePieId; ++id)
        if (KindOf(id) == kind)
            return id;
    return 0;
}

bool GraphForm::press(int buttonId) {
    const int kind = KindOf(buttonId);
    if (kind == NoGraph)
        return false;
    // The printer canvas and its size are the ones HandleGraph stored.
    if (printing)
        drawGraph(kind, m_printCanvas, m_printWidth, m_printHeight);
    else
        drawGraph(kind, nullptr, 0, 0);
    // Cleared whether the drawing succeeded or not, so one press uses up one printing request.
    printing = false;
    return true;
}

void GraphForm::build(int kind) {
    // The built kind and range are recorded so paintGraphArea and table can tell whether the
    // stored points or slices still match.
    m_builtKind = kind;
    m_builtRange = range();
    if (IsLineGraph(kind))
        BuildSeries(kind, m_entries, m_startingBalance, m_builtRange, m_series);
    else
        m_slices = BuildPie(kind, m_entries, m_builtRange);
}

// With no target the graph is checked as drawing would check it, and the screen draws it
// when it repaints the graph area.
bool GraphForm::drawGraph(int kind, Canvas* target, int width, int height) {
    // The build comes before the checks, so a refused press still replaces the stored data; the
    // next paint then sees m_builtKind differ from m_current and rebuilds the current graph.
    build(kind);
    if (IsLineGraph(kind)) {
        const Series& series = m_series;
        if (series.points.empty()) {
            m_host.messageBox(kNoData, "No Data");
            return false;
        }
        if (series.points.size() == 1) {
            m_host.messageBox("Only one data point, can't graph", "Insufficient Data");
            return false;
        }
        // The kind becomes current before the same-date check, which resets it to NoGraph on
        // failure; the title set here is not reset.
        m_current = kind;
        m_title = GraphTitle(kind);
        // Without a target, SeriesSpan answers the question DrawLineGraph would, so the screen's
        // later paint is checked here.
        const bool sameDates =
            target ? DrawLineGraph(*target, width, height, series.points, series.deficit,
                                   &m_work) == LineGraphResult::SameDates
                   : SeriesSpan(series.points) <= 0;
        if (sameDates) {
            m_host.messageBox("The first and last dates for all of the transactions of this type "
                              "are the same.  Can't graph.",
                              "Error");
            m_current = NoGraph;
            return false;
        }
        return true;
    }
    // A pie needs only one slice, and no date-span check applies to it.
    const std::vector<PieStruct>& slices = m_slices;
    if (slices.empty()) {
        m_host.messageBox(kNoData, "No Data");
        return false;
    }
    m_current = kind;
    m_title = GraphTitle(kind);
    if (target)
        DrawPie(*target, width, height, slices, kind);
    return true;
}

void GraphForm::paintGraphArea(Canvas& canvas, int width, int height) {
    // Rebuilds when a refused press built another kind, or when the date fields changed the range
    // since the last build.
    if (m_current != NoGraph && (m_builtKind != m_current || !(m_builtRange == range())))
        build(m_current);
    if (IsLineGraph(m_current)) {
        DrawLineGraph(canvas, width, height, m_series.points, m_series.deficit, &m_work);
    } else if (IsPieGraph(m_current)) {
        DrawPie(canvas, width, height, m_slices, m_current);
    } else {
        // With no current graph only the cleared white area and its frame are drawn.
        canvas.fillRect({0, 0, width, height}, kWhite);
        canvas.frameRect({0, 0, width, height}, Pen{});
    }
}

GraphTable GraphForm::table() {
    if (m_current == NoGraph)
        return GraphTable{};
    // The same staleness check as paintGraphArea, so the table lists the data the paint draws.
    if (m_builtKind != m_current || !(m_builtRange == range()))
        build(m_current);
    return IsLineGraph(m_current) ? LineGraphTable(m_current, m_series.points)
                                  : PieTable(m_current, m_slices);
}

void GraphForm::print() {
    if (m_current == NoGraph) {
        m_host.messageBox(kNothingToPrint, "");
        return;
    }
    printing = true;
    // An unset hook counts as a failed print.
    const bool printed = printHook && printHook(*this);
    if (!printed)
        m_host.messageBox(kCouldNotPrint, "");
    // Cleared here as well, for a job whose hook never reached press.
    printing = false;
}

void GraphForm::help() {
    m_host.help(kHelpTopic);
}

void GraphForm::HandleGraph(Canvas* canvas, int width, int height) {
    // Set before the size check, so a failed page leaves printing set until print clears it.
    printing = true;
    m_printCanvas = canvas;
    m_printWidth = width;
    m_printHeight = height;
    if (!canvas || width == 0 || height == 0) {
        m_host.messageBox(kCouldNotPrint, "Error");
        return;
    }
    if (IsPieGraph(m_current))
        m_printHeight = width / 2;
    if (m_current == NoGraph) {
        m_host.messageBox(kNothingToPrint, "");
        return;
    }
    // press reads printing and the stored canvas and size, so this draws the current graph on the
    // page and then clears printing.
    press(ButtonOf(m_current));
}

} // namespace corvane
