/*
 * Measures and shortens 8-bit text by summing the canvas's advance for each byte, so the width is
 * simply the sum of each character's own advance.
 */
#include "platform/canvas.h"

namespace corvane {

int TextWidth(Canvas& canvas, std::string_view text) {
    int width = 0;
    for (char c : text)
        width += canvas.charAdvance(static_cast<unsigned char>(c));
    return width;
}

std::string ElideText(Canvas& canvas, std::string_view text, int room) {
    int width = TextWidth(canvas, text);
    if (width <= room)
        return std::string(text);
    const int dots = TextWidth(canvas, "...");
    std::size_t keep = text.size();
    // Drops characters from the end until the kept ones plus the dots fit: with room 20, dots 9
    // and six characters 5 wide each (30), it keeps two (10 + 9 = 19).
    while (keep > 0 && width + dots > room)
        width -= canvas.charAdvance(static_cast<unsigned char>(text[--keep]));
    return std::string(text.substr(0, keep)) + "...";
}

} // namespace corvane
