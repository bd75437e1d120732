/*
 * Turns the sort order and the chronological display setting into the register's list of shown
 * columns. From that list it answers each column's heading, which columns carry a right-hand
 * divider, and how far the scrolled span overhangs the client area.
 */
#include "account/register_columns.h"

#include "model/sort.h"
#include "program/program_settings.h"

namespace corvane {

DisplayChoice MakeDisplayChoice(const std::optional<ChronologicalDisplay>& setting) {
    DisplayChoice d;
    if (setting) {
        d.clearedAndUncleared = *setting == ChronologicalDisplay::ClearedAndUnclearedBalances;
        d.clearedAndComments = *setting == ChronologicalDisplay::ClearedBalancesAndComments;
        d.unclearedAndComments = *setting == ChronologicalDisplay::UnclearedBalancesAndComments;
    }
    return d;
}

std::vector<RegisterColumn> ShownColumns(int sortMode, const DisplayChoice& display) {
    std::vector<RegisterColumn> columns = {ColDescription, ColDebit, ColCredit, ColDate};
    const bool chronological = sortMode == SortChronological;
    // Each display choice names two of the three extra columns, which are added in the fixed order
    // balance, cleared balance, comments. Other sort orders show Comments, with Totals before it
    // only when sorting by comments.
    if (chronological) {
        if (display.clearedAndUncleared || display.unclearedAndComments)
            columns.push_back(ColBalance);
        if (display.clearedAndUncleared || display.clearedAndComments)
            columns.push_back(ColClearedBalance);
        if (display.clearedAndComments || display.unclearedAndComments)
            columns.push_back(ColComments);
    } else {
        if (sortMode == SortByComments)
            columns.push_back(ColTotals);
        columns.push_back(ColComments);
    }
    return columns;
}

const char* ColumnHeading(RegisterColumn column) {
    static const char* const headings[kRegisterColumns] = {
        "Description", "Debit",           "Credit",   "Date",
        "Balance",     "Cleared Balance", "Comments", "Totals"};
    // The table is indexed by the enumerator's value, so its order must follow RegisterColumn's
    // numbering.
    return headings[column];
}

bool DividerAfter(const std::vector<RegisterColumn>& shown, std::size_t i) {
    // i must be below shown.size(). With only the bare four chronological columns the last one is
    // Date, so it still gets a divider.
    return i + 1 < shown.size() || shown[i] == ColDate;
}

int ExcessOf(const ColumnWidths& widths, int clientWidth, int sortMode,
             const DisplayChoice& display) {
    std::vector<RegisterColumn> spanned = ShownColumns(sortMode, display);
    if (sortMode == SortChronological && !display.clearedAndUncleared &&
        !display.clearedAndComments && !display.unclearedAndComments)
        spanned.insert(spanned.end(), {ColBalance, ColClearedBalance});
    int excess = 0;
    for (RegisterColumn c : spanned)
        excess += widths[c];
    return excess - clientWidth;
}

} // namespace corvane
