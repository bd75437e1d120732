#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Capital letters of the 8-bit (Windows-1252) set: a-z, the accented small letters, š œ ž ÿ.
char UpperAnsiChar(char c);
std::string UpperAnsi(std::string_view text);
// Compares two texts as their capitals compare (negative, 0, positive).
int CompareWithoutCase(std::string_view a, std::string_view b);

} // namespace corvane
