/*
 * Checks that TextWidth adds up per-character advances: unset characters advance 7, so "WaW" is
 * 12+7+12, and byte 0xE9 must be read as 233.
 */
#include "platform/canvas.h"
#include "support/recording_canvas.h"

#include <gtest/gtest.h>

using corvane::TextWidth;
using corvane::test::RecordingCanvas;

TEST(TextWidth, SumsTheAdvanceOfEveryCharacter) {
    RecordingCanvas canvas;
    canvas.advances['W'] = 12;
    canvas.advances[0xE9] = 9;
    EXPECT_EQ(TextWidth(canvas, ""), 0);
    EXPECT_EQ(TextWidth(canvas, "abc"), 21);
    EXPECT_EQ(TextWidth(canvas, "WaW"), 31);
    EXPECT_EQ(TextWidth(canvas, "caf\xe9"), 30);
}
