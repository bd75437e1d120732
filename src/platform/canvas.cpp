#include "platform/canvas.h"

namespace corvane {

int TextWidth(Canvas& canvas, std::string_view text) {
    int width = 0;
    for (char c : text)
        width += canvas.charAdvance(static_cast<unsigned char>(c));
    return width;
}

} // namespace corvane
