/*
 * Converts between Windows-1252 bytes and Qt strings one character at a time, with toByte as the
 * one test of whether a character has a byte.
 */
#include "platform/qt_text.h"

#include "platform/ansi_text.h"

namespace corvane {

namespace {

std::optional<char> toByte(QChar qc) {
    char c;
    if (!UnicodeToAnsi(qc.unicode(), c))
        return std::nullopt;
    return c;
}

} // namespace

QString FromAnsi(std::string_view bytes) {
    QString text;
    // Each byte becomes exactly one UTF-16 unit, so the length is known ahead.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes)
        text += QChar(static_cast<char16_t>(AnsiToUnicode(c)));
    return text;
}

std::optional<std::string> ToAnsi(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        std::optional<char> b = toByte(c);
        if (!b)
            return std::nullopt;
        bytes += *b;
    }
    return bytes;
}

std::string ToAnsiLossy(const QString& text) {
    std::string bytes;
    for (QChar c : text)
        bytes += toByte(c).value_or('?');
    return bytes;
}

bool IsAnsiChar(QChar c) {
    return toByte(c).has_value();
}

} // namespace corvane
