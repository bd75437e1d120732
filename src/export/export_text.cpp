/*
 * Turns 8-bit text and numbers into the pieces the exports are built from. A table built once
 * holds each byte's UTF-8 form, with control bytes turned into spaces. AppendUtf8 copies printable
 * ASCII runs whole and sends only other bytes through that table, while CleanUtf8 keeps
 * well-formed UTF-8 and puts '?' for anything else. WriteNumber is the digit writer under
 * AppendDecimal and AppendIsoDate.
 */
#include "export/export_text.h"

#include "model/dates.h"
#include "platform/ansi_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace corvane {

namespace {

// Each 8-bit character's UTF-8 bytes, worked out once.
struct Utf8Table {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<unsigned char, 256> size{};

    // Each byte is mapped through AnsiToUnicode and encoded in one, two or three bytes; 0x00-0x1F
    // and 0x7F become a space so no control character reaches an export.
    Utf8Table() {
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            char32_t u = AnsiToUnicode(c);
            if (b < 0x20 || b == 0x7F)
                u = U' ';
            auto& out = bytes[static_cast<std::size_t>(b)];
            unsigned char n;
            if (u < 0x80) {
                out[0] = static_cast<char>(u);
                n = 1;
            } else if (u < 0x800) {
                out[0] = static_cast<char>(0xC0 | (u >> 6));
                out[1] = static_cast<char>(0x80 | (u & 0x3F));
                n = 2;
            } else {
                out[0] = static_cast<char>(0xE0 | (u >> 12));
                out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                out[2] = static_cast<char>(0x80 | (u & 0x3F));
                n = 3;
            }
            size[static_cast<std::size_t>(b)] = n;
        }
    }
};

const Utf8Table& Table() {
    // Built on the first call; the language makes that initialisation run once even with several
    // threads.
    static const Utf8Table table;
    return table;
}

} // namespace

std::size_t Utf8Char(char ansi, char* out) {
    const Utf8Table& table = Table();
    const auto b = static_cast<unsigned char>(ansi);
    // All four table bytes are copied whatever the length, so out must have room for four.
    std::memcpy(out, table.bytes[b].data(), 4);
    return table.size[b];
}

void AppendUtf8(std::string& out, std::string_view ansi) {
    const Utf8Table& table = Table();
    // Most texts are plain ASCII: copy runs of it in one piece.
    std::size_t start = 0;
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const auto b = static_cast<unsigned char>(ansi[i]);
        if (b >= 0x20 && b < 0x7F)
            continue;
        out.append(ansi.data() + start, i - start);
        out.append(table.bytes[b].data(), table.size[b]);
        start = i + 1;
    }
    out.append(ansi.data() + start, ansi.size() - start);
}

std::string Utf8Of(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    AppendUtf8(out, ansi);
    return out;
}

std::string CleanUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += (b < 0x20 || b == 0x7F) ? '?' : static_cast<char>(b);
            ++i;
            continue;
        }
        // F0-F4 start four-byte forms, E0-EF three and C2-DF two; continuation bytes 80-BF, C0 and
        // C1 get 0 and fail at once.
        std::size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        bool valid = n > 0 && i + n <= bytes.size();
        // The lead byte's payload bits, to which each continuation byte adds six: C3 A9 gives 0x03
        // << 6 | 0x29 = 0xE9.
        char32_t u = n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (std::size_t k = 1; valid && k < n; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            valid = (c & 0xC0) == 0x80;
            u = (u << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8 either.
        valid = valid && !(n == 3 && u < 0x800) && !(n == 4 && (u < 0x10000 || u > 0x10FFFF)) &&
                !(u >= 0xD800 && u <= 0xDFFF) && !(u >= 0x80 && u < 0xA0);
        // An invalid sequence costs one byte: only its lead becomes '?', and the bytes after it
        // are read again as fresh starts. C1 controls U+0080-U+009F are refused like the ASCII
        // ones.
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        out.append(bytes.data() + i, n);
        i += n;
    }
    return out;
}

// Counts code points, not display columns: every byte that is not a continuation byte (10xxxxxx)
// starts one.
std::size_t Utf8Width(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Digits go least significant first into a scratch buffer, are padded with zeros to width (held to
// 1-20), then copied reversed after any sign: -5 at width 3 gives "-005". The count written is
// returned, and out needs room for 21 bytes.
std::size_t WriteNumber(char* out, std::int64_t value, int width) {
    char digits[24];
    std::size_t n = 0;
    // The magnitude as unsigned, so that the most negative value has one too.
    std::uint64_t magnitude =
        value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n < static_cast<std::size_t>(std::clamp(width, 1, 20)))
        digits[n++] = '0';
    std::size_t at = 0;
    if (value < 0)
        out[at++] = '-';
    while (n > 0)
        out[at++] = digits[--n];
    return at;
}

// -1234 cents gives "-12.34" and 5 gives "0.05": the sign is written here, so the whole part
// passed to WriteNumber is never negative.
void AppendDecimal(std::string& out, Cents cents) {
    char text[32];
    const std::uint64_t magnitude =
        cents < 0 ? ~static_cast<std::uint64_t>(cents) + 1 : static_cast<std::uint64_t>(cents);
    std::size_t at = 0;
    if (cents < 0)
        text[at++] = '-';
    // The whole part, then the point and exactly two digits.
    at += WriteNumber(text + at, static_cast<std::int64_t>(magnitude / 100));
    text[at++] = '.';
    text[at++] = static_cast<char>('0' + magnitude % 100 / 10);
    text[at++] = static_cast<char>('0' + magnitude % 10);
    out.append(text, at);
}

std::string DecimalText(Cents cents) {
    std::string out;
    AppendDecimal(out, cents);
    return out;
}

void AppendIsoDate(std::string& out, const Date& date) {
    char text[64];
    // The year is padded to four digits and month and day to two: year 7, month 3, day 9 gives
    // "0007-03-09". Nothing is range-checked here.
    std::size_t at = WriteNumber(text, date.year, 4);
    text[at++] = '-';
    at += WriteNumber(text + at, date.month, 2);
    text[at++] = '-';
    at += WriteNumber(text + at, date.day, 2);
    out.append(text, at);
}

// Year and month are clamped first, so the day's bound comes from DaysInMonth for the clamped
// month: month 13, day 40 becomes month 12, day 31.
Date CalendarDateOf(const Date& date) {
    Date d;
    d.year = std::clamp(date.year, 1, 9999);
    d.month = std::clamp(date.month, 1, 12);
    d.day = std::clamp(date.day, 1, DaysInMonth(d.month, d.year));
    return d;
}

} // namespace corvane
