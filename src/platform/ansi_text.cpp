/*
 * Converts between single-byte text, case-folded text and UTF-8 file names. Bytes 0x80-0x9F go
 * through the kHigh table in both directions, and every other byte is its own code point.
 * AnsiToFileName encodes each byte as UTF-8. FileNameToAnsi decodes with nextUtf8 and writes '?'
 * for any byte that is not UTF-8 and for any character with no single byte.
 */
#include "platform/ansi_text.h"

#include <algorithm>

namespace corvane {

char UpperAnsiChar(char c) {
    auto b = static_cast<unsigned char>(c);
    // Lower letters a-z and 0xE0-0xFE, except 0xF7, move down 0x20 to their upper forms. Any other
    // byte is returned unchanged.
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
        // Compares folded bytes as unsigned values, so bytes of 0x80 and above sort after ASCII.
        auto ca = static_cast<unsigned char>(UpperAnsiChar(a[i]));
        auto cb = static_cast<unsigned char>(UpperAnsiChar(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With equal prefixes the shorter text comes first: "abc" against "ABCD" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// 0x80-0x9F.
constexpr char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t u) {
    // Writes three bytes at most, which covers every value AnsiToUnicode can return.
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// The next character of UTF-8 text at pos, or nothing (and one byte passed) where the bytes
// are not UTF-8.
bool nextUtf8(std::string_view s, std::size_t& pos, char32_t& u) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(pos);
    const int extra = b < 0x80             ? 0
                      : (b & 0xE0) == 0xC0 ? 1
                      : (b & 0xF0) == 0xE0 ? 2
                      : (b & 0xF8) == 0xF0 ? 3
                                           : -1;
    // A lead byte needs extra more bytes after it. For a lone "\xC3" at the end, pos+1 >= 1, so
    // only that one byte is passed over.
    if (extra < 0 || (extra > 0 && pos + static_cast<std::size_t>(extra) >= s.size())) {
        ++pos;
        return false;
    }
    // Keeps the payload bits of the lead byte. For a two-byte form the mask is 0x3F>>1 = 0x1F.
    u = extra == 0 ? b : b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + static_cast<std::size_t>(i)) & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        u = (u << 6) | (byte(pos + static_cast<std::size_t>(i)) & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past 0x10FFFF and surrogates. Each of these also passes over
    // just one byte.
    if (u < least[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return true;
}

} // namespace

char32_t AnsiToUnicode(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char32_t>(b);
}

bool UnicodeToAnsi(char32_t u, char& c) {
    // 0x80-0x9F is left out here because those bytes are found through kHigh below.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        c = static_cast<char>(u);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) {
            c = static_cast<char>(0x80 + i);
            return true;
        }
    return false;
}

std::string AnsiToFileName(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        appendUtf8(out, AnsiToUnicode(c));
    return out;
}

std::string FileNameToAnsi(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t u = 0;
        char c = '?';
        // A failed decode leaves c as '?'. Because a bad sequence moves pos by only one, it gives
        // one '?' per byte.
        if (nextUtf8(bytes, pos, u) && !UnicodeToAnsi(u, c))
            c = '?';
        out += c;
    }
    return out;
}

} // namespace corvane
