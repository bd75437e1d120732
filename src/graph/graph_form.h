#pragma once

#include "graph/graph_drawing.h"
#include "graph/graph_series.h"

#include <functional>
#include <string>

namespace corvane {

class Canvas;
class Host;

// "GraphDialog": a date range and one graph at a time of the account's entries.
class GraphForm {
public:
    static constexpr int kQuitId = 110;
    static constexpr int kStartDayId = 111;
    static constexpr int kStartMonthId = 112;
    static constexpr int kStartYearId = 113;
    static constexpr int kEndDayId = 114;
    static constexpr int kEndMonthId = 115;
    static constexpr int kEndYearId = 116;
    static constexpr int kBalanceId = 117;
    static constexpr int kATMId = 118;
    static constexpr int kWithdrawalsId = 119;
    static constexpr int kDepositsId = 120;
    static constexpr int kChecksId = 121;
    static constexpr int kInterestId = 122;
    static constexpr int kDebitsPieId = 123;
    static constexpr int kCreditsPieId = 124;
    static constexpr int kPayeePieId = 125;
    static constexpr int kHelpId = 126;
    static constexpr int kGraphAreaId = 127;
    static constexpr int kPrintId = 128;
    static constexpr int kHelpTopic = 150;

    // Opening: the entries are put in date order, and stay so while the form lives (the
    // caller sorts them back afterwards); the range runs from the first entry to the last.
    GraphForm(Host& host, DLL<Entry>& entries, Cents startingBalance);

    // The six date fields as shown: month and day texts, the year's last two digits.
    std::string startMonth, startDay, startYear;
    std::string endMonth, endDay, endYear;
    std::string& field(int id);

    // The field lost the focus: checks it and stores it. False when its text was refused (the
    // field then shows the stored value again).
    bool leave(int fieldId);

    // A graph button (117-125): builds the graph and draws it on the target: the printer's
    // when printing, else the screen's (whose owner then repaints the graph area). Clears
    // the printing flag afterwards. False for an id that is not a graph button.
    bool press(int buttonId);

    // Draws the current graph on the screen's graph area (it is built again from the
    // entries), or just the empty area when there is none.
    void paintGraphArea(Canvas& canvas, int width, int height);

    // The current graph's values as text (empty when no graph is shown).
    GraphTable table();

    // Print (128): with a graph to print, runs the print hook with the printing flag set.
    void print();
    void help();

    // The page-drawing call of a print job: draws the current graph once more on the
    // printer's canvas, as wide as given and, for a line graph, as high (a pie is half the
    // width high). A null canvas or a zero size is a failed page.
    void HandleGraph(Canvas* canvas, int width, int height);

    // The printing state: while set, the next graph is drawn on the printer target.
    bool printing = false;
    // Runs the print job of the current graph; it calls HandleGraph for each page and
    // returns false when the job failed. Set by the printing code.
    std::function<bool(GraphForm&)> printHook;

    int currentGraph() const { return m_current; }
    const std::string& title() const { return m_title; }
    // The control that should hold the focus.
    int focus() const { return m_focus; }
    // The date range the graphs use.
    DateRange range() const;

    static int ButtonOf(int kind);
    static int KindOf(int buttonId);

private:
    struct StoredDate {
        std::string month, day, year; // year with four digits
    };
    bool drawGraph(int kind, Canvas* target, int width, int height);
    void build(int kind);
    void showStored(int fieldId);

    Host& m_host;
    DLL<Entry>& m_entries;
    Cents m_startingBalance;
    StoredDate m_start, m_end;
    int m_current = NoGraph;
    std::string m_title = "Corvane Graph";
    int m_focus = kGraphAreaId;
    Canvas* m_printCanvas = nullptr;
    int m_printWidth = 0;
    int m_printHeight = 0;

    // The graph last built: a press builds it once, and the paints that follow draw it again
    // while its kind and range are the current ones (the entries do not change while the form
    // lives). The drawing's working lists are kept as well.
    int m_builtKind = NoGraph;
    DateRange m_builtRange;
    Series m_series;
    std::vector<PieStruct> m_slices;
    LineGraphWork m_work;
};

} // namespace corvane
