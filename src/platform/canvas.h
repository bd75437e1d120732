#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};

enum class LineStyle { Solid, Dotted };
enum class BackgroundMode { Transparent, Opaque };

struct Pen {
    Colour colour = kBlack;
    int width = 1;
    LineStyle style = LineStyle::Solid;
    bool operator==(const Pen&) const = default;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

// A drawing surface: a window, an image or a printed page. Text is 8-bit (Windows-1252).
// Coordinates are device pixels; text is placed by its top-left corner.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Metrics of the current font.
    virtual int charAdvance(unsigned char c) = 0;
    virtual int fontHeight() = 0;
    virtual int externalLeading() = 0;
    // The largest advance among the printable characters of the 8-bit set.
    virtual int widestChar() = 0;

    virtual void setTextColour(Colour c) = 0;
    virtual void setBackgroundMode(BackgroundMode mode) = 0;
    virtual void setBackgroundColour(Colour c) = 0;

    virtual void textOut(int x, int y, std::string_view text) = 0;
    // Text centred horizontally in the rectangle, at its top.
    virtual void centredText(const Rect& r, std::string_view text) = 0;
    // Text against the right edge of the rectangle, centred in its height.
    virtual void rightText(const Rect& r, std::string_view text) = 0;

    virtual void line(int x1, int y1, int x2, int y2, const Pen& pen) = 0;
    virtual void fillRect(const Rect& r, Colour fill) = 0;
    virtual void frameRect(const Rect& r, const Pen& pen) = 0;
    virtual void ellipse(const Rect& r, const Pen& outline, Colour fill) = 0;
    // A wedge of the ellipse in r, counter-clockwise from the ray through (x1, y1) to the
    // ray through (x2, y2), as the classic Pie call draws it.
    virtual void pie(const Rect& r, int x1, int y1, int x2, int y2, const Pen& outline,
                     Colour fill) = 0;
    virtual void invertRect(const Rect& r) = 0;
};

// Sum of the advances of the text's characters.
int TextWidth(Canvas& canvas, std::string_view text);

// The text when it is at most room wide; otherwise as many of its first characters as fit
// followed by "...", so that a cut is always visible (just "..." when nothing else fits).
std::string ElideText(Canvas& canvas, std::string_view text, int room);

} // namespace corvane
