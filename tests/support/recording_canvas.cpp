/*
 * Records each drawing call, instead of drawing it, as a CanvasCall in calls, together with the
 * text colour and background in effect at that moment, so tests can check what a painter asked
 * for. texts() then gives the strings of the plain text calls, in order.
 */
#include "support/recording_canvas.h"

#include <algorithm>

namespace corvane::test {

RecordingCanvas::RecordingCanvas() {
    // Every character starts 7 units wide, and tests may change single entries of advances.
    advances.fill(7);
}

int RecordingCanvas::widestChar() {
    int widest = 0;
    // Only codes 0x20 to 0xFF are scanned and 0x7F is skipped, so control entries never count.
    // With the default widths the result is 7.
    for (int c = 0x20; c < 0x100; ++c)
        if (c != 0x7F)
            widest = std::max(widest, advances[static_cast<std::size_t>(c)]);
    return widest;
}

void RecordingCanvas::record(CanvasCall::Kind kind, Rect box, std::string text, Pen pen,
                             Colour fill) {
    calls.push_back({kind, box, std::move(text), pen, fill, m_textColour, m_background});
}

void RecordingCanvas::textOut(int x, int y, std::string_view text) {
    // A text call at a point stores that origin as a box of zero size.
    record(CanvasCall::Kind::Text, {x, y, x, y}, std::string(text));
}

void RecordingCanvas::centredText(const Rect& r, std::string_view text) {
    record(CanvasCall::Kind::CentredText, r, std::string(text));
}

void RecordingCanvas::rightText(const Rect& r, std::string_view text) {
    record(CanvasCall::Kind::RightText, r, std::string(text));
}

void RecordingCanvas::line(int x1, int y1, int x2, int y2, const Pen& pen) {
    record(CanvasCall::Kind::Line, {x1, y1, x2, y2}, {}, pen);
}

void RecordingCanvas::fillRect(const Rect& r, Colour fill) {
    record(CanvasCall::Kind::FillRect, r, {}, {}, fill);
}

void RecordingCanvas::frameRect(const Rect& r, const Pen& pen) {
    record(CanvasCall::Kind::FrameRect, r, {}, pen);
}

void RecordingCanvas::ellipse(const Rect& r, const Pen& outline, Colour fill) {
    record(CanvasCall::Kind::Ellipse, r, {}, outline, fill);
}

void RecordingCanvas::pie(const Rect& r, int x1, int y1, int x2, int y2, const Pen& outline,
                          Colour fill) {
    // The pie's two points are kept in the text field as "x1,y1,x2,y2": for example, 1, 2, 3, 4
    // gives "1,2,3,4".
    record(CanvasCall::Kind::Pie, r,
           std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
               std::to_string(y2),
           outline, fill);
}

void RecordingCanvas::invertRect(const Rect& r) {
    record(CanvasCall::Kind::Invert, r);
}

std::vector<std::string> RecordingCanvas::texts() const {
    std::vector<std::string> result;
    for (const CanvasCall& call : calls)
        if (call.kind == CanvasCall::Kind::Text)
            result.push_back(call.text);
    return result;
}

} // namespace corvane::test
