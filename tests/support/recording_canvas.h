#pragma once

#include "platform/canvas.h"

#include <array>
#include <string>
#include <vector>

namespace corvane::test {

// One drawing call as the canvas received it.
struct CanvasCall {
    enum class Kind {
        Text,
        CentredText,
        RightText,
        Line,
        FillRect,
        FrameRect,
        Ellipse,
        Pie,
        Invert
    };
    Kind kind;
    Rect box; // text: x, y in left/top; line: x1, y1, x2, y2
    std::string text;
    Pen pen;
    Colour fill;
    Colour textColour;
    BackgroundMode background;
};

// A canvas with fixed metrics that records every call: each character advances 7 pixels
// except those set in advances, the font is 16 high with a leading of 2.
class RecordingCanvas : public Canvas {
public:
    RecordingCanvas();

    std::array<int, 256> advances;
    int height = 16;
    int leading = 2;
    std::vector<CanvasCall> calls;

    int charAdvance(unsigned char c) override { return advances[c]; }
    int fontHeight() override { return height; }
    int externalLeading() override { return leading; }
    int widestChar() override;

    void setTextColour(Colour c) override { m_textColour = c; }
    void setBackgroundMode(BackgroundMode mode) override { m_background = mode; }
    void setBackgroundColour(Colour c) override { m_backgroundColour = c; }

    void textOut(int x, int y, std::string_view text) override;
    void centredText(const Rect& r, std::string_view text) override;
    void rightText(const Rect& r, std::string_view text) override;
    void line(int x1, int y1, int x2, int y2, const Pen& pen) override;
    void fillRect(const Rect& r, Colour fill) override;
    void frameRect(const Rect& r, const Pen& pen) override;
    void ellipse(const Rect& r, const Pen& outline, Colour fill) override;
    void pie(const Rect& r, int x1, int y1, int x2, int y2, const Pen& outline,
             Colour fill) override;
    void invertRect(const Rect& r) override;

    // The texts drawn with textOut, in order.
    std::vector<std::string> texts() const;

private:
    void record(CanvasCall::Kind kind, Rect box, std::string text = {}, Pen pen = {},
                Colour fill = {});
    Colour m_textColour = kBlack;
    Colour m_backgroundColour = kWhite;
    BackgroundMode m_background = BackgroundMode::Opaque;
};

} // namespace corvane::test
