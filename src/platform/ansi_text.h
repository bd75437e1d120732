#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Capital letters of the 8-bit (Windows-1252) set: a-z, the accented small letters, š œ ž ÿ.
char UpperAnsiChar(char c);
std::string UpperAnsi(std::string_view text);
// Compares two texts as their capitals compare (negative, 0, positive).
int CompareWithoutCase(std::string_view a, std::string_view b);

// The Unicode character of an 8-bit (Windows-1252) byte; the five bytes Windows leaves
// undefined map to the C1 control of the same value.
char32_t AnsiToUnicode(char c);
// The 8-bit byte of a Unicode character; false when it has none.
bool UnicodeToAnsi(char32_t u, char& c);

// File names and paths are the file system's bytes (UTF-8 on Linux), the program's texts are
// 8-bit. An 8-bit text (a typed account name) as a file name:
std::string AnsiToFileName(std::string_view ansi);
// A file name or path as 8-bit text for a message or a printed page: a character without an
// 8-bit byte, or a byte that is not UTF-8, shows as '?'.
std::string FileNameToAnsi(std::string_view bytes);

} // namespace corvane
