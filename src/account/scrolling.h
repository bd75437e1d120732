#pragma once

#include <cstdint>
#include <vector>

namespace corvane {

struct AccountState;

// Scroll-bar requests, as the scroll bars and keys send them.
enum class ScrollRequest {
    LineBack,    // up or left
    LineForward, // down or right
    PageBack,
    PageForward,
    ThumbTrack,    // the thumb being dragged: go to its position
    ThumbPosition, // the thumb released: nothing more to do
    ToStart,       // top or left end
    ToEnd,         // bottom or right end
    EndScroll,
};

// The largest vertical position: count + 2 - rows that fit (may be below 1).
int MaxVerticalPosition(std::int32_t count, int clientHeight, int rowHeight);
// The largest horizontal position, in units of four pixels.
int MaxHorizontalPosition(int excessWidth);

// Applies a vertical request; returns the rows moved (0 when nothing moved). A move flips the
// band phase so the gray bands stay with their rows.
int ScrollVertically(AccountState& state, ScrollRequest request, int thumb, int maxPosition,
                     int clientHeight, int rowHeight);
// Applies a horizontal request; returns the columns moved.
int ScrollHorizontally(AccountState& state, ScrollRequest request, int thumb, int maxPosition,
                       int excessWidth);

// Selects or unselects the entry at position p, keeping the selection list in step.
void ToggleSelected(AccountState& state, std::int32_t p);
void SelectAll(AccountState& state);
void UnselectAll(AccountState& state);

// Selection by dragging: each entry passed over is toggled once, and toggled back when the
// pointer comes back over it.
class DragSelection {
public:
    // The button goes down on screen row `row` (1 and up are entries). Returns false when there
    // is no entry there, which starts no drag.
    bool press(AccountState& state, int row);
    // The pointer is over entry position t (may be outside 1..count). Returns the positions
    // toggled, in order.
    std::vector<std::int32_t> moveTo(AccountState& state, std::int32_t t);
    void release() { m_active = false; }
    bool active() const { return m_active; }
    std::int32_t last() const { return m_last; }

private:
    bool m_active = false;
    std::int32_t m_last = 1;
    bool m_upward = false;
    bool m_downward = false;
};

// The keyboard's place in the register: the current entry (0 only while there is none), and
// the range that Shift with the arrow and page keys selects from the entry where it began.
class KeyboardCursor {
public:
    std::int32_t current() const { return m_current; }
    // Makes p the current entry, within 1..count (0 when the register is empty); ends a range.
    void setCurrent(std::int32_t p, std::int32_t count);
    // Moves the current entry by `by`, within 1..count. With extend, every entry from the
    // range's anchor (the current entry when the range began) to the new current one is
    // selected, and one that the range selected and no longer covers is unselected again;
    // entries selected before the range stay selected. Returns the positions whose selection
    // changed. Without extend a range ends and the selection stays as it is.
    std::vector<std::int32_t> move(AccountState& state, std::int32_t by, bool extend);
    void endRange();
    bool inRange() const { return m_anchor != 0; }

private:
    std::int32_t m_current = 0;
    std::int32_t m_anchor = 0;         // 0: no range
    std::vector<std::int32_t> m_added; // positions the range selected, ascending
};

// The vertical position that shows entry p with as little scrolling as possible from
// vScrollPos (rows: whole rows of the client area, the heading row among them).
int PositionShowing(std::int32_t p, int vScrollPos, int rows);

} // namespace corvane
