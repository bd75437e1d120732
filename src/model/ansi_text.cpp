/*
 * Uppercases single bytes of the 8-bit set by fixed offsets, then builds a whole-text copy and a
 * case-insensitive three-way comparison on that one per-byte mapping.
 */
#include "model/ansi_text.h"

#include <algorithm>

namespace corvane {

char UpperAnsiChar(char c) {
    auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        b -= 0x20;
    else if (b == 0x9A || b == 0x9C || b == 0x9E) // š œ ž
        b -= 0x10;
    else if (b == 0xFF) // ÿ
        b = 0x9F;
    return static_cast<char>(b);
}

std::string UpperAnsi(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = UpperAnsiChar(c);
    return upper;
}

int CompareWithoutCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(UpperAnsiChar(a[i]));
        auto cb = static_cast<unsigned char>(UpperAnsiChar(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter sorts first: "ab" against "ABC" gives
    // -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace corvane
