#pragma once

#include "program/column_widths.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

enum class ChronologicalDisplay : std::int32_t;

// Which columns the register shows, what they are called, where the dividers go and what the
// horizontal scroll range spans: decided here alone, for the screen, the printer and the
// screen reader.

// The three choices of the Main Window settings as flags; all false when the setting is unset.
struct DisplayChoice {
    bool clearedAndUncleared = false;
    bool clearedAndComments = false;
    bool unclearedAndComments = false;
};
DisplayChoice MakeDisplayChoice(const std::optional<ChronologicalDisplay>& setting);

// Which columns the register shows, left to right.
std::vector<RegisterColumn> ShownColumns(int sortMode, const DisplayChoice& display);
const char* ColumnHeading(RegisterColumn column);

// Whether a divider runs down the right edge of the i-th shown column: the four columns every
// order shows end with one, and after them one separates each column from the next.
bool DividerAfter(const std::vector<RegisterColumn>& shown, std::size_t i);

// How much wider the columns the scroll range spans are than the client area (may be
// negative): the shown columns; with no display setting the chronological register shows no
// balances, and its range still spans both balance columns.
int ExcessOf(const ColumnWidths& widths, int clientWidth, int sortMode,
             const DisplayChoice& display);

} // namespace corvane
