/*
 * Stands in for a Canvas whose font metrics a benchmark chooses, while each drawing, colour or
 * mode call only increments calls, so layout code runs without rendering and its calls can be
 * counted.
 */
#pragma once

#include "platform/canvas.h"

#include <algorithm>
#include <array>

namespace corvane::bench {

// A canvas that draws nothing: every drawing call is only counted, and the metrics are the
// ones a benchmark sets.
class CountingCanvas : public Canvas {
public:
    CountingCanvas(int advance, int height, int leading) : m_height(height), m_leading(leading) {
        // Every one of the 256 byte values starts with the same advance; a benchmark may then
        // change single entries of advances directly.
        advances.fill(advance);
    }
    long calls = 0;
    std::array<int, 256> advances{};

    int charAdvance(unsigned char c) override { return advances[c]; }
    int fontHeight() override { return m_height; }
    int externalLeading() override { return m_leading; }
    int widestChar() override {
        int widest = 0;
        // Only bytes 0x20 to 0xFF are scanned, so control bytes never widen the result; with every
        // advance 7 and advances['W'] set to 12, this returns 12.
        for (int c = 0x20; c < 0x100; ++c)
            widest = std::max(widest, advances[static_cast<unsigned char>(c)]);
        return widest;
    }
    void setTextColour(Colour) override { ++calls; }
    void setBackgroundMode(BackgroundMode) override { ++calls; }
    void setBackgroundColour(Colour) override { ++calls; }
    void textOut(int, int, std::string_view) override { ++calls; }
    void centredText(const Rect&, std::string_view) override { ++calls; }
    void rightText(const Rect&, std::string_view) override { ++calls; }
    void line(int, int, int, int, const Pen&) override { ++calls; }
    void fillRect(const Rect&, Colour) override { ++calls; }
    void frameRect(const Rect&, const Pen&) override { ++calls; }
    void ellipse(const Rect&, const Pen&, Colour) override { ++calls; }
    void pie(const Rect&, int, int, int, int, const Pen&, Colour) override { ++calls; }
    void invertRect(const Rect&) override { ++calls; }

private:
    int m_height;
    int m_leading;
};

} // namespace corvane::bench
