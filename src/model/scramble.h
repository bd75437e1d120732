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

// The substitution alone; exposed for tests.
char SubstituteChar(char c);

} // namespace corvane
