/*
 * Pins the account list's scrolling, click-and-drag selection and keyboard cursor against
 * generated entries. Each test builds a fresh AccountState, fills it through AddEntries, drives
 * the functions under test and reads results from two places: the entries' selected flags and the
 * separate selection list, which must stay in step. Vertical scrolling keeps vScrollPos and
 * vPixelOffset together at 16 pixels a row, and horizontal scrolling keeps them together at 4
 * pixels a column. Entry positions are 1-based throughout, and row 0 of the window is the heading.
 */
#include "account/account_state.h"
#include "account/scrolling.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvane;
using corvane::test::MakeEntry;
using corvane::test::ToVector;

namespace {

// Appends n checks numbered 1 to n, each inserted at the current count so they keep insertion
// order; with n of zero or less the list stays empty.
void AddEntries(AccountState& state, int n) {
    for (int i = 1; i <= n; ++i)
        state.entries.Insert(state.entries.count(),
                             MakeEntry(Check, std::to_string(i), "1", "1", "1996", "", "1"));
}

// Reads the selected flags rather than state.selection, so tests can check that both views agree;
// positions come back ascending and 1-based.
std::vector<int> SelectedPositions(AccountState& state) {
    std::vector<int> selected;
    for (int p = 1; p <= state.entries.count(); ++p)
        if (state.entries.Get(p).selected)
            selected.push_back(p);
    return selected;
}

} // namespace

TEST(Scrolling, VerticalRequests) {
    // One request on a fresh 50-entry account: start is the position before, thumb the value
    // passed with the request, moved the signed row count the call returns, end the position
    // after.
    struct Row {
        int start;
        ScrollRequest request;
        int thumb;
        int moved;
        int end;
    };
    // 50 entries, 10 rows of 16 pixels: the largest position is 42.
    const Row rows[] = {
        {0, ScrollRequest::LineBack, 0, 0, 0},
        {0, ScrollRequest::LineForward, 0, 1, 1},
        {5, ScrollRequest::PageForward, 0, 10, 15},
        {5, ScrollRequest::PageBack, 0, -5, 0},
        {5, ScrollRequest::ThumbTrack, 30, 25, 30},
        {5, ScrollRequest::ThumbPosition, 30, 0, 5}, // only tracking moves the view
        {5, ScrollRequest::EndScroll, 0, 0, 5},
        {20, ScrollRequest::ToStart, 0, -20, 0},
        {20, ScrollRequest::ToEnd, 0, 22, 42},
        {42, ScrollRequest::LineForward, 0, 0, 42},
        {40, ScrollRequest::ThumbTrack, 99, 2, 42},
    };
    for (const Row& r : rows) {
        AccountState state;
        AddEntries(state, 50);
        // MaxVerticalPosition gives 42 for 50 entries and -8 for none, so at this height the
        // maximum is the entry count minus 8.
        const int max = MaxVerticalPosition(50, 160, 16);
        ASSERT_EQ(max, 42);
        state.vScrollPos = r.start;
        // The offset starts in step with the row, because the call is expected to keep it at
        // exactly 16 times the position.
        state.vPixelOffset = r.start * 16;
        EXPECT_EQ(ScrollVertically(state, r.request, r.thumb, max, 160, 16), r.moved);
        EXPECT_EQ(state.vScrollPos, r.end);
        EXPECT_EQ(state.vPixelOffset, r.end * 16);
        // bandPhase starts at 0 and each nonzero move toggles it to 16, so a zero move, such as
        // ThumbPosition or LineForward at 42, must leave it at 0.
        EXPECT_EQ(state.bandPhase, r.moved ? 16 : 0) << "one flip per move";
    }
}

TEST(Scrolling, BandPhaseFlipsOncePerMove) {
    AccountState state;
    AddEntries(state, 50);
    // PageForward from 0 moves 10 rows and LineForward moves 1 more, ending at 11; the two flips
    // bring bandPhase back to 0.
    ScrollVertically(state, ScrollRequest::PageForward, 0, 42, 160, 16);
    ScrollVertically(state, ScrollRequest::LineForward, 0, 42, 160, 16);
    EXPECT_EQ(state.bandPhase, 0);
    EXPECT_EQ(state.vScrollPos, 11);
}

TEST(Scrolling, EmptyAccountCannotScroll) {
    AccountState state;
    const int max = MaxVerticalPosition(0, 160, 16);
    // With no entries the maximum is negative; the requests below must still leave the position at
    // 0 rather than clamp it down to -8.
    EXPECT_EQ(max, -8);
    EXPECT_EQ(ScrollVertically(state, ScrollRequest::LineForward, 0, max, 160, 16), 0);
    EXPECT_EQ(ScrollVertically(state, ScrollRequest::ToEnd, 0, max, 160, 16), 0);
    EXPECT_EQ(state.vScrollPos, 0);
}

TEST(Scrolling, HorizontalRequestsMoveFourPixelsAColumn) {
    AccountState state;
    const int excess = 100;
    // 100 excess pixels at 4 pixels a column give a maximum of 25 columns.
    const int max = MaxHorizontalPosition(excess);
    EXPECT_EQ(max, 25);
    // A page is 8 columns, so the offset becomes 8 × 4 = 32; ToEnd then moves the remaining 25 − 8
    // = 17.
    EXPECT_EQ(ScrollHorizontally(state, ScrollRequest::PageForward, 0, max, excess), 8);
    EXPECT_EQ(state.hPixelOffset, 32);
    EXPECT_EQ(ScrollHorizontally(state, ScrollRequest::ToEnd, 0, max, excess), 17);
    EXPECT_EQ(state.hScrollPos, 25);
    EXPECT_EQ(ScrollHorizontally(state, ScrollRequest::LineForward, 0, max, excess), 0);
    EXPECT_EQ(ScrollHorizontally(state, ScrollRequest::ToStart, 0, max, excess), -25);
    EXPECT_EQ(state.hPixelOffset, 0);
    // A negative excess gives a negative maximum, and a line move against it returns 0.
    EXPECT_EQ(MaxHorizontalPosition(-7), -1);
    EXPECT_EQ(ScrollHorizontally(state, ScrollRequest::LineForward, 0, -1, -7), 0);
}

TEST(Selection, ClicksToggleAndKeepTheListInStep) {
    AccountState state;
    AddEntries(state, 8);
    DragSelection drag;
    EXPECT_FALSE(drag.press(state, 0)) << "the heading row";
    EXPECT_FALSE(drag.press(state, 9)) << "below the last entry";
    ASSERT_TRUE(drag.press(state, 3));
    drag.release();
    ASSERT_TRUE(drag.press(state, 5));
    drag.release();
    // The selection list holds the newest click first, here 5 before 3.
    EXPECT_EQ(ToVector(state.selection), (std::vector<int>{5, 3}));
    ASSERT_TRUE(drag.press(state, 3)); // a selected entry is unselected
    drag.release();
    EXPECT_EQ(ToVector(state.selection), (std::vector<int>{5}));
    EXPECT_EQ(SelectedPositions(state), (std::vector<int>{5}));
}

TEST(Selection, ClicksFollowTheScrollPosition) {
    AccountState state;
    AddEntries(state, 30);
    // Clicked rows are offset by vScrollPos: row 2 with the view scrolled by 10 selects entry 12,
    // while row 0 is still the heading.
    state.vScrollPos = 10;
    DragSelection drag;
    EXPECT_FALSE(drag.press(state, 0)) << "the heading row, scrolled";
    ASSERT_TRUE(drag.press(state, 2));
    EXPECT_EQ(SelectedPositions(state), (std::vector<int>{12}));
}

TEST(Selection, DraggingDownBackAndDownAgain) {
    AccountState state;
    AddEntries(state, 12);
    DragSelection drag;
    ASSERT_TRUE(drag.press(state, 5));
    // Dragging from 5 down to 8 selects 5 through 8. Going back up to 6 leaves only the pressed
    // entry 5. Going down to 7 again selects 6 and 7.
    drag.moveTo(state, 8);
    EXPECT_EQ(SelectedPositions(state), (std::vector<int>{5, 6, 7, 8}));
    drag.moveTo(state, 6);
    EXPECT_EQ(SelectedPositions(state), (std::vector<int>{5}));
    drag.moveTo(state, 7);
    EXPECT_EQ(SelectedPositions(state), (std::vector<int>{5, 6, 7}));
    drag.release();
    // After release the selection list holds exactly the three entries left selected.
    EXPECT_EQ(state.selection.count(), 3);
}

TEST(Selection, SelectAllAndUnselectAll) {
    AccountState empty;
    SelectAll(empty);
    EXPECT_EQ(empty.selection.count(), 0);

    AccountState state;
    AddEntries(state, 4);
    // Entry 2 is already selected, so SelectAll must neither list it twice nor break position
    // order.
    ToggleSelected(state, 2);
    SelectAll(state);
    EXPECT_EQ(ToVector(state.selection), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(SelectedPositions(state), (std::vector<int>{1, 2, 3, 4}));
    UnselectAll(state);
    EXPECT_EQ(state.selection.count(), 0);
    EXPECT_TRUE(SelectedPositions(state).empty());
}

TEST(KeyboardCursor, ShiftMovesSelectARangeFromWhereTheyBegan) {
    struct Move {
        int by;
        bool extend;
    };
    struct Row {
        const char* what;
        int start;
        std::vector<int> selectedBefore;
        std::vector<Move> moves;
        int current;
        std::vector<int> selected;
    };
    // An extending move selects the range between the anchor, where extending began, and the new
    // position. It unselects whatever the range drops, unless that entry was selected before. From
    // 5, +2 then -4 ends at 3 with 3 to 5 selected and 6 and 7 cleared. A plain move keeps the
    // selection, and the next extending move starts a new anchor.
    const Row rows[] = {
        {"down twice", 3, {}, {{1, true}, {1, true}}, 5, {3, 4, 5}},
        {"down and back up over the anchor", 5, {}, {{2, true}, {-4, true}}, 3, {3, 4, 5}},
        {"back to the anchor keeps it", 5, {}, {{2, true}, {-2, true}}, 5, {5}},
        {"earlier selection stays", 2, {3, 9}, {{3, true}, {-3, true}}, 2, {2, 3, 9}},
        {"a plain move ends the range", 2, {}, {{1, true}, {1, false}, {1, true}}, 5, {2, 3, 4, 5}},
        {"a plain move keeps the selection", 2, {}, {{2, true}, {3, false}}, 7, {2, 3, 4}},
        {"clamped at the end", 9, {}, {{5, true}}, 10, {9, 10}},
        {"clamped at the start", 2, {}, {{-5, true}}, 1, {1, 2}},
        {"a page at once", 1, {}, {{4, true}}, 5, {1, 2, 3, 4, 5}},
    };
    for (const Row& r : rows) {
        AccountState state;
        AddEntries(state, 10);
        for (int p : r.selectedBefore)
            ToggleSelected(state, p);
        KeyboardCursor cursor;
        cursor.setCurrent(r.start, 10);
        for (const Move& m : r.moves)
            cursor.move(state, m.by, m.extend);
        EXPECT_EQ(cursor.current(), r.current) << r.what;
        EXPECT_EQ(SelectedPositions(state), r.selected) << r.what;
        // The selection list names exactly the entries marked selected.
        std::vector<int> listed = ToVector(state.selection);
        // Sorting is needed because the list is not kept in position order, as the {5, 3} case
        // above shows.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, r.selected) << r.what;
    }
}

TEST(KeyboardCursor, ReportsWhatChangedAndStaysInTheList) {
    AccountState state;
    AddEntries(state, 4);
    KeyboardCursor cursor;
    // A current position past the last entry is clamped to it: 9 becomes 4.
    cursor.setCurrent(9, 4);
    EXPECT_EQ(cursor.current(), 4);
    // The result names the entries whose selected flag changed: moving from 4 to 2 selects 2, 3
    // and 4, and moving on to 3 only clears 2.
    EXPECT_EQ(cursor.move(state, -2, true), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(cursor.move(state, 1, true), (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(cursor.move(state, 0, true).empty());
    // With no entries the current position becomes 0, and a move in an empty account changes
    // nothing.
    cursor.setCurrent(1, 0);
    EXPECT_EQ(cursor.current(), 0);
    AccountState empty;
    EXPECT_TRUE(cursor.move(empty, 1, true).empty());
    EXPECT_EQ(cursor.current(), 0);
}

TEST(KeyboardCursor, PositionShowingScrollsOnlyAsFarAsNeeded) {
    // 10 rows: the heading and nine entries.
    struct Row {
        int entry;
        int position;
        int shown;
    };
    // Entries position+1 to position+9 are on screen. An entry past them gives entry − 9 (30 gives
    // 21), an entry before them gives entry − 1 (3 gives 2), and a shown entry keeps the position
    // (14 at 5 stays 5).
    const Row rows[] = {{5, 0, 0}, {9, 0, 0},  {10, 0, 1}, {30, 0, 21}, {3, 5, 2},
                        {6, 5, 5}, {14, 5, 5}, {15, 5, 6}, {1, 0, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(PositionShowing(r.entry, r.position, 10), r.shown)
            << r.entry << " " << r.position;
}
