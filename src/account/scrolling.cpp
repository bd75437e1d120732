/*
 * Turns scroll requests, clicks, drags and arrow keys into changes of an account's scroll
 * positions and entry selection. Positions count entries from 1, and a screen row r shows entry r
 * + vScrollPos. Every selection change goes through ToggleSelected, which keeps the entry's
 * selected flag and the selection list in step. DragSelection and KeyboardCursor hold only the
 * last position and the direction or range anchor between calls, so press must come before moveTo,
 * and setCurrent or endRange starts a new range.
 */
#include "account/scrolling.h"

#include "account/account_state.h"

#include <algorithm>

namespace corvane {

// Two rows beyond the count stay reachable. With 100 entries, a 400-pixel client and 20-pixel
// rows, the maximum is 100 + 2 - 20 = 82. With no row height, it is count + 2.
int MaxVerticalPosition(std::int32_t count, int clientHeight, int rowHeight) {
    return count + 2 - (rowHeight > 0 ? clientHeight / rowHeight : 0);
}

// One horizontal position is 4 pixels, matching the 4 * step in ScrollHorizontally.
int MaxHorizontalPosition(int excessWidth) {
    return excessWidth / 4;
}

namespace {

// The step a request asks for from position p, clamped so that the position stays within
// 0..maxPosition (and never moves forward when the end lies behind).
int Step(ScrollRequest request, int p, int thumb, int page, int end, int maxPosition) {
    int step = 0;
    switch (request) {
    case ScrollRequest::LineBack:
        step = -1;
        break;
    case ScrollRequest::LineForward:
        step = 1;
        break;
    case ScrollRequest::PageBack:
        step = -page;
        break;
    case ScrollRequest::PageForward:
        step = page;
        break;
    case ScrollRequest::ThumbTrack:
        step = thumb - p;
        break;
    case ScrollRequest::ToStart:
        step = -p;
        break;
    case ScrollRequest::ToEnd:
        step = end - p;
        break;
    default:
        break;
    }
    // The result is at most maxPosition - p, so when p already lies past maxPosition even a
    // forward request moves back to it. From p = 3, PageBack by 20 gives max(-3, -20) = -3, which
    // lands on 0.
    return std::max(-p, std::min(step, std::max(maxPosition - p, -p)));
}

} // namespace

int ScrollVertically(AccountState& state, ScrollRequest request, int thumb, int maxPosition,
                     int clientHeight, int rowHeight) {
    const int rows = rowHeight > 0 ? clientHeight / rowHeight : 0;
    // A page is the number of whole rows on screen, but at least one, so PageForward always moves.
    const int step =
        Step(request, state.vScrollPos, thumb, std::max(rows, 1), maxPosition, maxPosition);
    if (step == 0)
        return 0;
    state.vScrollPos += step;
    state.vPixelOffset += step * rowHeight;
    // This flips on every scroll that moves, whatever the step's size.
    state.bandPhase = state.bandPhase == 0 ? rowHeight : 0;
    return step;
}

int ScrollHorizontally(AccountState& state, ScrollRequest request, int thumb, int maxPosition,
                       int excessWidth) {
    // The right end is asked for as the excess width, the range's end clamps it.
    const int step = Step(request, state.hScrollPos, thumb, 8, excessWidth, maxPosition);
    if (step == 0)
        return 0;
    state.hScrollPos += step;
    state.hPixelOffset += 4 * step;
    return step;
}

void ToggleSelected(AccountState& state, std::int32_t p) {
    if (p < 1 || p > state.entries.count())
        return;
    Entry e = state.entries.Get(p);
    if (!e.selected) {
        e.selected = 1;
        state.entries.Replace(p, e);
        state.selection.Insert(0, p);
        return;
    }
    e.selected = 0;
    state.entries.Replace(p, e);
    // The walk runs from the end down, so removing an item never shifts the ones still to be
    // checked. It removes every copy of p.
    for (std::int32_t i = state.selection.count(); i >= 1; --i)
        if (state.selection.Get(i) == p)
            state.selection.Remove(i);
}

void SelectAll(AccountState& state) {
    state.selection.clear();
    // Only entries whose flag differs are replaced; the rest are left untouched.
    for (std::int32_t p = state.entries.count(); p >= 1; --p) {
        Entry e = state.entries.Get(p);
        if (!e.selected) {
            e.selected = 1;
            state.entries.Replace(p, e);
        }
        state.selection.Insert(0, p);
    }
}

void UnselectAll(AccountState& state) {
    state.selection.clear();
    for (std::int32_t p = 1; p <= state.entries.count(); ++p) {
        Entry e = state.entries.Get(p);
        if (e.selected) {
            e.selected = 0;
            state.entries.Replace(p, e);
        }
    }
}

bool DragSelection::press(AccountState& state, int row) {
    // Screen row r shows entry r + vScrollPos. A row below 1, or one past the last entry, selects
    // nothing and leaves the drag inactive.
    const std::int32_t anchor = row + state.vScrollPos;
    if (row < 1 || anchor > state.entries.count())
        return false;
    ToggleSelected(state, anchor);
    m_active = true;
    m_last = anchor;
    m_upward = m_downward = false;
    return true;
}

std::vector<std::int32_t> DragSelection::moveTo(AccountState& state, std::int32_t t) {
    std::vector<std::int32_t> toggled;
    if (!m_active)
        return toggled;
    // Turning round: the entry the pointer left last must be toggled back too.
    if (t > m_last && m_upward) {
        // After dragging 5 to 7 and back to 6, m_last becomes 8, so the loop below toggles 7 and
        // then 6.
        --m_last;
        m_upward = false;
    }
    if (t < m_last && m_downward) {
        ++m_last;
        m_downward = false;
    }
    if (m_last > t)
        m_upward = true;
    if (m_last < t)
        m_downward = true;
    const std::int32_t count = state.entries.count();
    // A pointer outside the list toggles nothing, but m_last still follows it.
    if (t >= 1 && t <= count) {
        while (m_upward && t < m_last) {
            if (m_last - 1 < 1)
                break;
            --m_last;
            ToggleSelected(state, m_last);
            toggled.push_back(m_last);
        }
        while (m_downward && m_last < t) {
            if (m_last + 1 > count)
                break;
            ++m_last;
            ToggleSelected(state, m_last);
            toggled.push_back(m_last);
        }
    }
    m_last = t;
    return toggled;
}

void KeyboardCursor::setCurrent(std::int32_t p, std::int32_t count) {
    m_current = count < 1 ? 0 : std::clamp(p, std::int32_t{1}, count);
    endRange();
}

void KeyboardCursor::endRange() {
    m_anchor = 0;
    m_added.clear();
}

std::vector<std::int32_t> KeyboardCursor::move(AccountState& state, std::int32_t by, bool extend) {
    std::vector<std::int32_t> changed;
    const std::int32_t count = state.entries.count();
    if (count < 1) {
        m_current = 0;
        endRange();
        return changed;
    }
    const std::int32_t from = std::clamp(m_current, std::int32_t{1}, count);
    // The sum is taken in 64 bits, so a large by cannot overflow before it is clamped to 1..count.
    const std::int32_t to =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{from} + by, 1, count));
    if (!extend) {
        endRange();
        m_current = to;
        return changed;
    }
    const bool starting = m_anchor == 0;
    if (starting)
        m_anchor = from;
    auto covers = [this](std::int32_t p, std::int32_t current) {
        return p >= std::min(m_anchor, current) && p <= std::max(m_anchor, current);
    };
    // Only the entries between the old and the new current one can enter or leave the range
    // (and the anchor itself, when the range begins here).
    const std::int32_t low = std::min(from, to), high = std::max(from, to);
    for (std::int32_t p = low; p <= high; ++p) {
        // When a range starts, nothing counts as covered before, so the anchor itself can be
        // added.
        const bool before = !starting && covers(p, from);
        const bool after = covers(p, to);
        if (before == after)
            continue;
        auto added = std::lower_bound(m_added.begin(), m_added.end(), p);
        const bool ours = added != m_added.end() && *added == p;
        // Only entries that were not yet selected are added, and only those added (kept sorted in
        // m_added) are taken away, so a selection made before the range survives it. With anchor
        // 3, moving to 5 adds 3 to 5; moving back to 4 removes only 5.
        if (after && !state.entries.Get(p).selected) {
            ToggleSelected(state, p);
            m_added.insert(added, p);
            changed.push_back(p);
        } else if (!after && ours) {
            ToggleSelected(state, p);
            m_added.erase(added);
            changed.push_back(p);
        }
    }
    m_current = to;
    return changed;
}

int PositionShowing(std::int32_t p, int vScrollPos, int rows) {
    // Entry p is on screen row p - position; rows 1 to rows - 1 show entries.
    const int shown = std::max(1, rows - 1);
    if (p - vScrollPos < 1)
        return std::max(0, p - 1);
    // With 10 rows, shown is 9. For entry 15 at position 0, this returns 6, which puts the entry
    // on row 9, the last one.
    if (p - vScrollPos > shown)
        return p - shown;
    return vScrollPos;
}

} // namespace corvane
