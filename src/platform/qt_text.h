#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The program's texts are Windows-1252 bytes; Qt's are Unicode.
QString FromAnsi(std::string_view bytes);
// Nothing when a character has no Windows-1252 byte.
std::optional<std::string> ToAnsi(const QString& text);
// Every character that has no Windows-1252 byte becomes '?'.
std::string ToAnsiLossy(const QString& text);
bool IsAnsiChar(QChar c);

} // namespace corvane
