#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"
#include "platform/date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

enum class ReportPeriod { Month = 0, Year = 1 };

// What a report covers: the entries dated from `from` to `to` (both included, compared as the
// account's date fields, so 2/31 lies between 2/28 and 3/1), one column a month or a year.
struct ReportChoices {
    Date from;
    Date to;
    ReportPeriod by = ReportPeriod::Month;
    bool clearedOnly = false;
    bool operator==(const ReportChoices&) const = default;
};

// January 1 to December 31 of a year, by month, every entry.
ReportChoices YearChoices(int year);
// Why the choices make no report ("" when they do): an end before the start, a date outside
// the calendar's years and months, more columns than a page or a screen can hold.
std::string ChoicesProblem(const ReportChoices& choices);
// "1/1/2026 to 12/31/2026, all entries" (or "cleared entries only").
std::string ChoicesText(const ReportChoices& choices);

// The two halves of a report. An entry's type decides its half; Unknown types are in neither,
// as they change no balance.
enum class ReportSection { Out = 0, In = 1 };
// Out for the debit types, In for the credit types, none for the rest.
std::optional<ReportSection> SectionOf(std::int32_t type);

struct ReportColumn {
    std::string label; // "Jan 2026" or "2026"
    Date first;        // the period's first and last day within the range
    Date last;
};

// One comment at one level of its tree, with its descendants' figures rolled up into it.
struct ReportRow {
    int node = 0;    // the comment's node, for EntriesBehind
    int depth = 0;   // 0 for a top-level comment
    int parent = -1; // the parent's row in the same section, -1 at the top
    bool hasChildren = false;
    std::string label;       // this level's part as typed, or "(no comment)"
    std::string path;        // every level, "Home:Utilities"
    bool ownEntries = false; // entries carry exactly this comment (not only its children)
    std::vector<Cents> cells;
    Cents total = 0;
    Cents average = 0;
};

struct ReportSectionRows {
    std::vector<ReportRow> rows; // depth first: a parent, then its children, by name
    std::vector<Cents> totals;   // the section's total per column
    Cents total = 0;
    Cents average = 0;
};

// Which entries a figure stands for.
struct ReportFigure {
    std::optional<ReportSection> section; // none: both (the net line)
    int row = -1;                         // a row of the section; -1 the whole section
    int column = -1;                      // a period; -1 every period (Total, Average)
};

// One comment's entries for the year-end list: the comment exactly (not its children).
struct CommentGroup {
    std::string path;
    std::vector<std::int32_t> positions; // in date order
    Cents out = 0;
    Cents in = 0;
};

// "By comment and period": rows are comments, columns periods, money out and money in apart.
// Every figure is a sum of integer cents. Computed in one walk over the entries; the entries
// behind a figure are found with another.
class ByCommentReport {
public:
    ByCommentReport(const DLL<Entry>& entries, Cents startingBalance, const ReportChoices& choices);
    ~ByCommentReport();
    ByCommentReport(ByCommentReport&&) noexcept;
    ByCommentReport& operator=(ByCommentReport&&) noexcept;

    const ReportChoices& choices() const { return m_choices; }
    const std::vector<ReportColumn>& columns() const { return m_columns; }
    // The months the range touches: what Average divides by.
    int months() const { return m_months; }
    const ReportSectionRows& section(ReportSection s) const {
        return m_sections[static_cast<int>(s)];
    }
    // In less out, per column and in all.
    const std::vector<Cents>& net() const { return m_net; }
    Cents netTotal() const { return m_netTotal; }
    Cents netAverage() const { return m_netAverage; }
    // The balance at the end of each period: the starting balance and every entry dated up to
    // the period's last day (cleared ones only with clearedOnly), before the range too.
    const std::vector<Cents>& balances() const { return m_balances; }
    Cents balanceBefore() const { return m_balanceBefore; }

    // The positions (1-based, in the list given) of the entries behind a figure, in list
    // order. entries must be the list the report was computed on, unchanged.
    std::vector<std::int32_t> entriesBehind(const DLL<Entry>& entries,
                                            const ReportFigure& figure) const;
    // Every entry of the range, one group per comment, the groups in the rows' order.
    std::vector<CommentGroup> entriesByComment(const DLL<Entry>& entries) const;

private:
    struct Tree;
    struct Place {
        ReportSection section;
        int node;
        int column;
    };
    std::optional<Place> placeOf(const Entry& e) const;
    void build(const DLL<Entry>& entries, Cents startingBalance);

    ReportChoices m_choices;
    std::vector<ReportColumn> m_columns;
    int m_months = 1;
    ReportSectionRows m_sections[2];
    std::vector<Cents> m_net;
    Cents m_netTotal = 0;
    Cents m_netAverage = 0;
    std::vector<Cents> m_balances;
    Cents m_balanceBefore = 0;
    std::unique_ptr<Tree> m_tree;
};

// The entry's date as its fields say, not checked against the calendar.
Date EntryDate(const Entry& e);
// total / months, to the nearest cent (halves away from zero).
Cents AveragePerMonth(Cents total, int months);

} // namespace corvane
