#pragma once

#include "account/register_columns.h"
#include "account/register_table.h"
#include "model/dll.h"
#include "model/entry.h"
#include "model/money.h"
#include "model/sort.h"
#include "platform/canvas.h"
#include "program/column_widths.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

enum class HeadingColour : std::int32_t;

Colour HeadingBandColour(HeadingColour colour);

// Cell texts.
std::string CommentCell(const Entry& e); // "Cleared " or "Uncleared " and the comment
std::string DebitCell(const Entry& e);
std::string CreditCell(const Entry& e);

// Measures every cell of every entry and returns how much wider the register is than the
// client area.
int ExcessWidth(Canvas& canvas, int charWidth, int clientWidth, ColumnWidths& widths, int sortMode,
                Cents startingBalance, const DLL<Entry>& entries, const DisplayChoice& display);

struct RegisterGeometry {
    int width = 0; // of the area drawn on
    int height = 0;
    int rowHeight = 16;
    int charWidth = 8;
    int hPixelOffset = 0;
    int vPixelOffset = 0;
    int bandPhase = 0;
    int sortMode = 0;
    DisplayChoice display;
    ColumnWidths widths{};
    bool printing = false;
    int firstRow = 1; // printing with heading information starts a row lower
    // Paper cannot scroll: a cell wider than its column is cut with a visible "...".
    bool elide = false;
};

struct HeadingStyle {
    Colour band{0, 0, 150};
    bool drawBand = true; // the coloured heading band (always on the screen)
    bool drawGray = true; // the gray bands (always on the screen)
    int headingRow = 0;   // screen row of the headings
};

void DrawHeadings(Canvas& canvas, const RegisterGeometry& g, const HeadingStyle& style);

// Draws the rows of a list below the headings, its running sums carried on from balances
// (printing, a page at a time).
void DrawRows(Canvas& canvas, const RegisterGeometry& g, const DLL<Entry>& entries,
              RunningBalances& balances);
// Draws the rows of the table that the area shows, from its scroll offset; selected rows are
// inverted.
void DrawRows(Canvas& canvas, const RegisterGeometry& g, const RegisterTable& table);

// The text of one cell as the register shows it: balance and cleared are the running sums
// with the entry, total its comment group's (StepBalances).
std::string CellText(RegisterColumn column, const Entry& e, Cents balance, Cents cleared,
                     Cents total);

// The cells of a table row, one per shown column in their order; empty when there is no such
// row (index 0 is the first).
std::vector<std::string> RowCells(const RegisterTable& table, std::int32_t index,
                                  const std::vector<RegisterColumn>& shown);

// The status bar's name of a sort order ("Sorted Chronologically"); empty for an unknown one.
std::string SortedText(int sortMode);
// The three parts of the status bar.
std::array<std::string, 3> StatusTexts(int sortMode, const DLL<Entry>& entries,
                                       Cents startingBalance);
std::array<std::string, 3> StatusTexts(int sortMode, const RegisterSummary& summary);

} // namespace corvane
