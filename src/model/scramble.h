#pragma once

#include <random>
#include <string>
#include <string_view>

namespace corvane {

// The line transformation of protected account files. It only keeps casual eyes out: it is
// a fixed substitution and swap, not encryption.
//
// Scrambling prefixes the text with its length and a space, pads it to 80 characters with
// random letters, swaps characters between the two halves and substitutes the 69 letters,
// digits and marks through a fixed self-inverse pairing.
std::string ScrambleLine(std::string_view text, std::minstd_rand& pad);
std::string ScrambleLine(std::string_view text);

// Undoes ScrambleLine. A damaged line (no length prefix) gives the empty text.
std::string UnscrambleLine(std::string_view text);
// Undoes ScrambleLine and tells whether the line is whole: a length prefix, that many
// characters after it, and exactly 80 characters when padded (as ScrambleLine pads). A line
// cut short, joined or altered almost always fails this. out is the text when true.
bool UnscrambleWholeLine(std::string_view text, std::string& out);

// The substitution alone; exposed for tests.
char SubstituteChar(char c);

} // namespace corvane
