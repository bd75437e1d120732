/*
 * Text helpers for the statement readers: naming and detecting encodings, decoding bytes to UTF-8,
 * undoing character references, and reducing text to the single-byte form that payees and memos
 * are kept in. ByteOrderMark and EffectiveEncoding pick the encoding, and DecodeToUtf8 converts.
 * In UTF-8 text, a byte that starts no character is read as Windows-1252 through NextTextChar, and
 * LinesNotUtf8 and UndecodedLinesText report those lines. NextUtf8 is the decoder under all of
 * these: a refused byte yields U+FFFD after moving one byte, which is how callers tell it from a
 * real U+FFFD, which takes three.
 */
#include "statement/statement_text.h"

#include "platform/ansi_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace corvane {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Only A-Z change, so bytes of UTF-8 characters pass through untouched.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A name with only its letters and digits, in small letters: "ISO-8859-1" -> "iso88591".
std::string squeezedName(std::string_view name) {
    std::string out;
    for (char c : name)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            out += lowerAscii(c);
    return out;
}

// ASCII space and 0x09-0x0D, no-break space and the Unicode space characters; StatementText turns
// each run of them into one space.
bool isBlank(char32_t u) {
    return u == ' ' || (u >= 0x09 && u <= 0x0D) || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F ||
           u == 0x205F || u == 0x3000;
}

// Characters that carry nothing to show: controls, and the invisible format characters that
// some exports leave behind (zero-width spaces, byte-order marks, direction marks).
bool isInvisible(char32_t u) {
    // C0 and C1 controls, zero-width and direction marks, word joiners, the byte-order mark and
    // the soft hyphen U+00AD.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || (u >= 0x200B && u <= 0x200F) ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2060 && u <= 0x2064) || u == 0xFEFF || u == 0xAD;
}

} // namespace

// Only a-z change; every other byte, including those of UTF-8 characters, is kept.
std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

// An empty or all-blank text gives an empty view; otherwise the view points into text and must not
// outlive it: TrimBlanks("  ab ", " ") is "ab".
std::string_view TrimBlanks(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool EncodingFromName(std::string_view name, TextEncoding& encoding) {
    // Comparing squeezed names lets "UTF-8", "utf_8" and "Utf8" all match "utf8"; an unknown name
    // returns false and leaves encoding as it was.
    const std::string n = squeezedName(name);
    if (n == "utf8" || n == "unicode") {
        encoding = TextEncoding::Utf8;
        return true;
    }
    // A file that says ASCII (or nothing) and still holds other bytes was written in 1252
    // almost always; EffectiveEncoding still takes valid UTF-8 as UTF-8.
    if (n == "1252" || n == "cp1252" || n == "windows1252" || n == "win1252" || n == "ansi" ||
        n == "none" || n == "usascii" || n == "ascii") {
        encoding = TextEncoding::Windows1252;
        return true;
    }
    // Latin1 is decoded the same way as Windows-1252 in DecodeToUtf8.
    if (n == "88591" || n == "iso88591" || n == "latin1" || n == "l1" || n == "iso885915" ||
        n == "885915" || n == "latin9") {
        encoding = TextEncoding::Latin1;
        return true;
    }
    if (n == "utf16le") {
        encoding = TextEncoding::Utf16Le;
        return true;
    }
    // A bare "utf16" name, which gives no byte order, is taken as big-endian.
    if (n == "utf16be" || n == "utf16") {
        encoding = TextEncoding::Utf16Be;
        return true;
    }
    return false;
}

const char* EncodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Windows1252:
        return "Windows-1252";
    case TextEncoding::Latin1:
        return "ISO-8859-1";
    case TextEncoding::Utf16Le:
        return "UTF-16LE";
    case TextEncoding::Utf16Be:
        return "UTF-16BE";
    }
    // Reached only for a value that is none of the named encodings.
    return "UTF-8";
}

void AppendUtf8(std::string& out, char32_t u) {
    // UTF-8 cannot carry surrogates or values above U+10FFFF, so these are written as U+FFFD. For
    // example, U+00E9 becomes 0xC3 0xA9.
    if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        u = kReplacement;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// pos must be below s.size(); on return it has moved past the character, or by one byte for a
// refused one.
char32_t NextUtf8(std::string_view s, std::size_t& pos) {
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80) {
        ++pos;
        return b;
    }
    // The number of continuation bytes follows from the lead byte; a continuation byte (0x80-0xBF)
    // or a byte of 0xF8 and up cannot lead and gives -1.
    const int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence cut short by the end of s is refused: its last byte would sit at pos + extra,
    // which must be inside s.
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= s.size()) {
        ++pos;
        return kReplacement;
    }
    // 0x3F >> extra keeps the payload bits of the lead byte: 0x1F, 0x0F and 0x07 for 1, 2 and 3
    // continuation bytes.
    char32_t u = b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
        // Only the lead byte is consumed, so the next call starts at the byte that broke the
        // sequence.
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        u = (u << 6) | (next & 0x3F);
    }
    // Overlong forms are refused: C0 80 decodes to 0, which is below least[1] = 0x80.
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (u < least[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return u;
}

char32_t NextTextChar(std::string_view text, std::size_t& pos) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
        ++pos;
        return b;
    }
    const std::size_t start = pos;
    const char32_t u = NextUtf8(text, pos);
    // A byte refused on its own is taken as Windows-1252, while a U+FFFD that is really written in
    // the text (three bytes) passes through as it is.
    if (u == kReplacement && pos - start == 1)
        return AnsiToUnicode(static_cast<char>(b));
    return u;
}

// False at the first byte that NextUtf8 refuses on its own; ASCII bytes are skipped without
// decoding.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[pos]);
        if (b < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t before = pos;
        const char32_t u = NextUtf8(bytes, pos);
        // A real U+FFFD in the text takes three bytes; a refused byte only one.
        if (u == kReplacement && pos - before == 1)
            return false;
    }
    return true;
}

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Returns the mark's length and sets encoding, or returns 0 with encoding left as it was.
std::size_t ByteOrderMark(std::string_view bytes, TextEncoding& encoding) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        encoding = TextEncoding::Utf8;
        return 3;
    }
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        encoding = TextEncoding::Utf16Le;
        return 2;
    }
    if (bytes.substr(0, 2) == "\xFE\xFF") {
        encoding = TextEncoding::Utf16Be;
        return 2;
    }
    return 0;
}

std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding) {
    // The mark is removed only when it names the encoding being decoded; a mark for another
    // encoding stays and is decoded like any other bytes.
    TextEncoding bom = encoding;
    const std::size_t bomLength = ByteOrderMark(bytes, bom);
    if (bomLength > 0 && bom == encoding)
        bytes.remove_prefix(bomLength);
    std::string out;
    // About an eighth more is reserved for characters that take more bytes in UTF-8 than in the
    // input.
    out.reserve(bytes.size() + bytes.size() / 8);
    switch (encoding) {
    case TextEncoding::Utf8: {
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            // Runs of ASCII go across unchanged.
            std::size_t run = pos;
            while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
                ++run;
            out.append(bytes.data() + pos, run - pos);
            pos = run;
            // A byte that starts no UTF-8 character was written in another character set
            // (one line pasted from elsewhere): read it as Windows-1252.
            if (pos < bytes.size())
                AppendUtf8(out, NextTextChar(bytes, pos));
        }
        break;
    }
    case TextEncoding::Windows1252:
    case TextEncoding::Latin1:
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80)
                out += c;
            else
                AppendUtf8(out, AnsiToUnicode(c));
        }
        break;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        const bool little = encoding == TextEncoding::Utf16Le;
        auto unit = [&](std::size_t i) -> char32_t {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            return little ? (char32_t{b} << 8 | a) : (char32_t{a} << 8 | b);
        };
        std::size_t i = 0;
        // Only whole 16-bit units are read; the odd last byte, if any, is handled after the loop.
        for (; i + 1 < bytes.size(); i += 2) {
            char32_t u = unit(i);
            // i + 3 < size makes sure both bytes of the low unit exist. The pair D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
                const char32_t low = unit(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            AppendUtf8(out, u); // a lone surrogate becomes U+FFFD there
        }
        if (i < bytes.size())
            AppendUtf8(out, kReplacement); // half a character at the end
        break;
    }
    }
    return out;
}

// Decodes only when a UTF-16 mark leads the bytes; with no mark or a UTF-8 mark it returns false
// and leaves utf8 untouched.
bool Utf16ToUtf8(std::string_view bytes, std::string& utf8) {
    TextEncoding encoding = TextEncoding::Utf8;
    if (ByteOrderMark(bytes, encoding) == 0 || encoding == TextEncoding::Utf8)
        return false;
    utf8 = DecodeToUtf8(bytes, encoding);
    return true;
}

// True at the first multi-byte sequence that decodes; a U+FFFD written in UTF-8 does not count.
bool HasUtf8Sequence(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t before = pos;
        const char32_t u = NextUtf8(bytes, pos);
        if (pos - before > 1 && u != kReplacement)
            return true;
    }
    return false;
}

// Lines are counted from 1, and "\r\n" or a lone '\r' ends a line; at most limit lines are
// collected. Example: "ok\n" followed by the bytes E9 'x' '\n' gives {2}, since E9 asks for two
// continuation bytes and 'x' is not one.
std::vector<int> LinesNotUtf8(std::string_view bytes, std::size_t limit) {
    std::vector<int> lines;
    int line = 1;
    bool odd = false;
    std::size_t pos = 0;
    while (pos < bytes.size() && lines.size() < limit) {
        const char c = bytes[pos];
        if (c == '\n' || c == '\r') {
            if (odd)
                lines.push_back(line);
            odd = false;
            ++line;
            pos += (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? 2 : 1;
            continue;
        }
        const std::size_t before = pos;
        if (NextUtf8(bytes, pos) == kReplacement && pos - before == 1)
            odd = true;
    }
    // The last line may have no line break after it.
    if (odd && lines.size() < limit)
        lines.push_back(line);
    return lines;
}

// UTF-16 stays as declared. Pure ASCII reads alike in every other encoding, so the declared one is
// kept. Any valid UTF-8 sequence makes the text UTF-8. Otherwise a UTF-8 declaration falls back to
// Windows-1252, and any other declaration stands.
TextEncoding EffectiveEncoding(std::string_view bytes, TextEncoding declared) {
    if (declared == TextEncoding::Utf16Le || declared == TextEncoding::Utf16Be)
        return declared;
    if (IsAscii(bytes))
        return declared;
    // Valid UTF-8 sequences almost never come out of 8-bit text: a file with them is UTF-8,
    // even when a line of it is not.
    if (IsValidUtf8(bytes) || HasUtf8Sequence(bytes))
        return TextEncoding::Utf8;
    return declared == TextEncoding::Utf8 ? TextEncoding::Windows1252 : declared;
}

// A reference that is unknown or badly formed is copied as it is: the '&' is written and scanning
// goes on from the character after it.
std::string DecodeEntities(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t amp = s.find('&', pos);
        if (amp == std::string_view::npos) {
            out.append(s.substr(pos));
            break;
        }
        out.append(s.substr(pos, amp - pos));
        // A reference is short; a ';' far away belongs to something else (and looking no
        // further keeps a text of many '&' quick).
        const std::size_t near = s.substr(amp + 1, 10).find(';');
        const std::size_t semi = near == std::string_view::npos ? near : amp + 1 + near;
        if (semi == std::string_view::npos) {
            out += '&';
            pos = amp + 1;
            continue;
        }
        const std::string_view name = s.substr(amp + 1, semi - amp - 1);
        char32_t u = 0;
        bool known = true;
        if (name == "amp" || name == "AMP")
            u = '&';
        else if (name == "lt" || name == "LT")
            u = '<';
        else if (name == "gt" || name == "GT")
            u = '>';
        else if (name == "quot" || name == "QUOT")
            u = '"';
        else if (name == "apos" || name == "APOS")
            u = '\'';
        else if (name == "nbsp" || name == "NBSP")
            u = 0xA0;
        else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t value = 0;
            known = !digits.empty();
            for (char c : digits) {
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                if (d < 0) {
                    known = false;
                    break;
                }
                // Once the value passes U+10FFFF it is held at 0x110000, so it cannot overflow:
                // 0x110000 * 16 still fits in 32 bits before it is cut back.
                value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
                if (value > 0x10FFFF)
                    value = 0x110000; // stays out of range however many digits follow
            }
            if (known) {
                // A reference from 128 to 159 is taken as a Windows-1252 byte; a reference to 0,
                // to a surrogate or to a value beyond U+10FFFF gives U+FFFD.
                if (value >= 0x80 && value <= 0x9F)
                    u = AnsiToUnicode(static_cast<char>(value));
                else if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
                    u = kReplacement;
                else
                    u = value;
            }
        } else {
            known = false;
        }
        if (!known) {
            out += '&';
            pos = amp + 1;
            continue;
        }
        AppendUtf8(out, u);
        pos = semi + 1;
    }
    return out;
}

// The result is single-byte ANSI, not UTF-8, and holds at most kStatementTextLimit bytes. Each run
// of blanks becomes one space, leading and trailing blanks are dropped, invisible characters
// vanish, and a character with no ANSI form becomes '?'. For example, two spaces, "A", two
// no-break spaces, "B" and a zero-width space give "A B".
std::string StatementText(std::string_view utf8) {
    std::string out;
    out.reserve(std::min(utf8.size(), kStatementTextLimit));
    bool pendingBlank = false;
    std::size_t pos = 0;
    while (pos < utf8.size() && out.size() < kStatementTextLimit) {
        const char32_t u = NextUtf8(utf8, pos);
        if (isBlank(u)) {
            // A blank before anything has been written sets nothing, so leading blanks vanish.
            pendingBlank = !out.empty();
            continue;
        }
        if (isInvisible(u))
            continue;
        if (pendingBlank) {
            out += ' ';
            pendingBlank = false;
            // The space alone may fill the limit; the loop then stops and the space is trimmed
            // below.
            if (out.size() >= kStatementTextLimit)
                break;
        }
        char c = '?';
        if (!UnicodeToAnsi(u, c))
            c = '?';
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The text is cut to length bytes, then trailing spaces are dropped; each character of ANSI text
// is one byte, so no character is split.
std::string FitStatementText(std::string_view ansi, std::size_t length) {
    std::string out(ansi.substr(0, length));
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string UndecodedLinesText(const std::vector<int>& lines) {
    if (lines.empty())
        return std::string();
    std::string list;
    // At most five numbers are listed: {3, 7} gives "3 and 7", while {1, 2, 3, 4, 5, 6} gives "1,
    // 2, 3, 4, 5 and others", because " and " is used only when the list is complete.
    const std::size_t shown = std::min<std::size_t>(lines.size(), 5);
    for (std::size_t i = 0; i < shown; ++i)
        list += (i == 0                                    ? ""
                 : i + 1 == shown && shown == lines.size() ? " and "
                                                           : ", ") +
                std::to_string(lines[i]);
    if (shown < lines.size())
        list += " and others";
    const bool one = lines.size() == 1;
    return std::string(one ? "Line " : "Lines ") + list + " of the file " +
           (one ? "is not UTF-8 like the rest: its" : "are not UTF-8 like the rest: their") +
           " letters beyond A-Z were read as Windows-1252 and may be wrong; check " +
           (one ? "its payee and memo." : "their payees and memos.");
}

} // namespace corvane
